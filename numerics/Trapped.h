// Statements of the members that pass over their own failures (the statistics members that
// "always complete"). Each statement runs in Trapped::Run; a failing one is skipped and the
// member goes on with the next. What a failure leaves behind follows the designed platform:
//
// - Plain arithmetic (+ - * /) runs in IEEE arithmetic. A division by zero, an overflow or an
//   undefined result (0/0, inf - inf, 0 * inf) arising in it is only noted.
// - The statement's calls (square root, logarithm, exponential, power, member call) look at
//   that note first: a fault noted earlier in the statement ends the statement there, before
//   its target is written. A fault after the last call is noticed only once the result has
//   been stored, so the infinite or undefined value stays in the target.
// - A call that fails itself (root of a negative number, logarithm of a number <= 0, an
//   overflowing exponential or power, a not-a-number argument, a member's own error, an index
//   outside an array) ends the statement with its target unchanged.
//
// Faults are tracked explicitly on Num values, not read from the floating-point status flags,
// so that the compiler's freedom to move arithmetic cannot change which statements store.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/runtime/Error.h"

namespace calvora::trapped {

// The fault noted by the plain arithmetic of the statement now running. Statements run in the
// inner loops of the members (n^2 of them in the generalized concordance), and each reads and
// writes this flag a few times: it takes the initial-exec model, an access at a fixed offset
// from the thread pointer, instead of a call to find the library's block of thread storage.
// calvora is loaded with the program (never opened later), which that model asks.
[[gnu::tls_model("initial-exec")]] inline thread_local bool gFaultPending = false;

// A Double inside a trapped statement: its arithmetic notes the faults it raises.
class Num {
 public:
  Num(double v = 0) : v_(v) {}  // NOLINT: a plain double enters a statement implicitly
  double value() const { return v_; }

  friend Num operator+(Num a, Num b) { return Note(a.v_ + b.v_, a.v_, b.v_); }
  friend Num operator-(Num a, Num b) { return Note(a.v_ - b.v_, a.v_, b.v_); }
  friend Num operator*(Num a, Num b) { return Note(a.v_ * b.v_, a.v_, b.v_); }
  friend Num operator/(Num a, Num b) { return Note(a.v_ / b.v_, a.v_, b.v_); }
  friend Num operator-(Num a) { return Num(-a.v_); }
  friend bool operator<(Num a, Num b) { return a.v_ < b.v_; }
  friend bool operator>(Num a, Num b) { return a.v_ > b.v_; }
  friend bool operator<=(Num a, Num b) { return a.v_ <= b.v_; }
  friend bool operator>=(Num a, Num b) { return a.v_ >= b.v_; }
  friend bool operator==(Num a, Num b) { return a.v_ == b.v_; }
  friend bool operator!=(Num a, Num b) { return a.v_ != b.v_; }

 private:
  // IEEE raises a flag when a result is infinite from finite operands (division by zero,
  // overflow) or undefined from defined ones (invalid operation).
  static Num Note(double r, double a, double b) {
    if ((std::isnan(r) && !std::isnan(a) && !std::isnan(b)) ||
        (std::isinf(r) && std::isfinite(a) && std::isfinite(b)))
      gFaultPending = true;
    return Num(r);
  }
  double v_;
};

// Ends the statement: a fault of its earlier arithmetic is noticed at this call.
inline void BeforeCall() {
  if (gFaultPending) rt::Raise(rt::kOverflow);
}

// The value handed to a member call: the earlier arithmetic must be clean and the value
// defined.
inline double Arg(Num x) {
  BeforeCall();
  if (std::isnan(x.value())) rt::Raise(rt::kOverflow);
  return x.value();
}

inline Num Sqrt(Num x) {
  double v = Arg(x);
  if (v < 0) rt::Raise(rt::kInvalidCall);
  return std::sqrt(v);
}

inline Num Ln(Num x) {
  double v = Arg(x);
  if (!(v > 0)) rt::Raise(rt::kInvalidCall);
  return std::log(v);
}

inline Num Exp(Num x) {
  double v = Arg(x);
  double r = std::exp(v);
  if (std::isinf(r) && std::isfinite(v)) rt::Raise(rt::kOverflow);
  return r;
}

// The power operator with a whole exponent.
inline Num Pow(Num x, int exponent) {
  double v = Arg(x);
  double r = std::pow(v, exponent);
  if (std::isinf(r) && std::isfinite(v)) rt::Raise(exponent < 0 ? rt::kInvalidCall : rt::kOverflow);
  return r;
}

// |x|: a plain function of the language, not a call that notices faults.
inline Num Abs(Num x) { return std::fabs(x.value()); }

// Runs one statement; a failure inside it skips the rest of it.
template <class Body>
void Run(Body&& body) {
  gFaultPending = false;
  try {
    body();
  } catch (const rt::Error&) {
  }
  gFaultPending = false;
}

// A statement that stores value() of its expression into target; skipped, it leaves target.
template <class Expression>
void Set(double& target, Expression&& expression) {
  Run([&] { target = expression().value(); });
}

}  // namespace calvora::trapped
