// Guarded arithmetic. The designed platform raised a run-time error where IEEE arithmetic
// yields an infinity or a NaN; these helpers do the same, one operation at a time, so that a
// failing statement stops before it writes its result and what was written earlier stays.
//   nonzero / 0 -> 11, 0 / 0 -> 6, overflow -> 6,
//   log of x <= 0, sqrt of x < 0, negative base to a fractional power -> 5.
// Plain +, - and * on finite doubles only fail by overflow: wrap such results in Chk() where
// they can grow without bound, or run a block under FpGuard and call check().
#pragma once

#include <cstdint>
#include <cmath>

namespace rt {

double Chk(double x);                 // non-finite -> 6
double Div(double a, double b);
double Log(double x);
double Sqrt(double x);
double Exp(double x);
double Pow(double base, double exponent);  // the ^ operator
double Atn(double x);
double Sin(double x);
double Cos(double x);
double Tan(double x);

// Whole-number conversions: nearest whole number, halves to the even one; out of range -> 6.
int32_t CLng(double x);
int16_t CInt(double x);
// Held in single precision: rounds to float and back; out of range -> 6.
double CSng(double x);
// Int(): the largest whole number not above x. Fix(): x without its fraction.
inline double Int(double x) { return std::floor(x); }
inline double Fix(double x) { return std::trunc(x); }

// Checked long (32-bit) and integer (16-bit) arithmetic: overflow -> 6.
int32_t AddL(int32_t a, int32_t b);
int32_t SubL(int32_t a, int32_t b);
int32_t MulL(int32_t a, int32_t b);
int16_t AddI(int16_t a, int16_t b);
int16_t MulI(int16_t a, int16_t b);

// Statement guard for blocks of plain double arithmetic: clears the floating-point flags of a
// division by zero, an overflow and an invalid operation on construction; check() raises 11 for
// a division by zero, 6 for overflow or an invalid operation, and clears them again.
class FpGuard {
 public:
  FpGuard();
  void check();
};

}  // namespace rt
