#include "platform/runtime/Arith.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "platform/runtime/Error.h"

namespace rt {

double Chk(double x) {
  if (!std::isfinite(x)) Raise(kOverflow);
  return x;
}

double Div(double a, double b) {
  if (b == 0.0) Raise(a == 0.0 ? kOverflow : kDivisionByZero);
  return Chk(a / b);
}

double Log(double x) {
  if (!(x > 0.0)) Raise(kInvalidCall);
  return std::log(x);
}

double Sqrt(double x) {
  if (x < 0.0) Raise(kInvalidCall);
  return std::sqrt(x);
}

double Exp(double x) { return Chk(std::exp(x)); }

double Pow(double base, double exponent) {
  if (base < 0.0 && exponent != std::floor(exponent)) Raise(kInvalidCall);
  if (base == 0.0 && exponent < 0.0) Raise(kInvalidCall);
  return Chk(std::pow(base, exponent));
}

double Atn(double x) { return std::atan(x); }
double Sin(double x) { return std::sin(Chk(x)); }
double Cos(double x) { return std::cos(Chk(x)); }
double Tan(double x) { return Chk(std::tan(Chk(x))); }

int32_t CLng(double x) {
  double r = std::nearbyint(Chk(x));  // default rounding mode: halves to even
  if (r < -2147483648.0 || r > 2147483647.0) Raise(kOverflow);
  return static_cast<int32_t>(r);
}

int16_t CInt(double x) {
  double r = std::nearbyint(Chk(x));
  if (r < -32768.0 || r > 32767.0) Raise(kOverflow);
  return static_cast<int16_t>(r);
}

double CSng(double x) {
  Chk(x);
  if (std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max())) Raise(kOverflow);
  return static_cast<double>(static_cast<float>(x));
}

namespace {
template <class T>
T Narrow(int64_t v) {
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) Raise(kOverflow);
  return static_cast<T>(v);
}
}  // namespace

int32_t AddL(int32_t a, int32_t b) { return Narrow<int32_t>(int64_t{a} + b); }
int32_t SubL(int32_t a, int32_t b) { return Narrow<int32_t>(int64_t{a} - b); }
int32_t MulL(int32_t a, int32_t b) { return Narrow<int32_t>(int64_t{a} * b); }
int16_t AddI(int16_t a, int16_t b) { return Narrow<int16_t>(int64_t{a} + b); }
int16_t MulI(int16_t a, int16_t b) { return Narrow<int16_t>(int64_t{a} * b); }

// Only the three flags check() reads matter to a guard. Clearing the flags costs many times what
// testing them does (the whole x87 environment is stored and loaded again), and nearly every
// operation raises inexact: the flags are cleared only when one of the three is up, which leaves
// a guard as it was and makes one cheap enough for the statements of a loop over a million points.
namespace {
constexpr int kGuardedFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;
}  // namespace

FpGuard::FpGuard() {
  if (std::fetestexcept(kGuardedFlags)) std::feclearexcept(FE_ALL_EXCEPT);
}

void FpGuard::check() {
  const int raised = std::fetestexcept(kGuardedFlags);
  if (raised) std::feclearexcept(FE_ALL_EXCEPT);
  if (raised & FE_DIVBYZERO) Raise(kDivisionByZero);
  if (raised & (FE_OVERFLOW | FE_INVALID)) Raise(kOverflow);
}

}  // namespace rt
