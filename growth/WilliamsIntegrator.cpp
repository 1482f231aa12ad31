// The Williams day integrator: explicit fourth-order Runge-Kutta in England's form. Each step of
// length Step is taken as two half steps; their stages also give England's estimate of the
// local error, and a step whose error exceeds its allowance in any component is retried at
// half the length. The day ends once its accepted steps pass 0.999; it is not cut to length.
//
// DY0 is whatever the last Derivs call left in DY (no evaluation at the start of a step), and
// the step length only shrinks within a day.
#include <cmath>
#include <string>

#include "growth/Williams.h"
#include "platform/runtime/Arith.h"

namespace growth {

void Williams::CreateWorkArrays() {
  for (rt::DoubleArray* k : {&K1, &K2, &K3, &K4, &K5, &K6, &K7, &K8, &K9, &YHalf}) k->redim(0, WorkSize);
}

void Williams::IntegrateDay() {
  rt::FpGuard guard;
  Step = DayStartStep;
  double elapsed = 0;
  int halvings = 0;
  int32_t steps = 0;

  do {
    if (++steps > kMaxStepsPerDay)
      rt::Raise(rt::kOverflow, kLibrarySource,
                "The day's integration did not end within " + std::to_string(kMaxStepsPerDay) + " steps");
    long n = rt::CLng(StateCount);
    for (long i = 1; i <= n; ++i) {
      Y0(i) = Y(i);
      DY0(i) = DY(i);
    }

    for (;;) {
      const double h = Step * 0.5;
      const double q = h * 0.5;
      n = rt::CLng(StateCount);

      for (long i = 1; i <= n; ++i) {
        K1(i) = h * DY0(i);
        Y(i) = Y0(i) + K1(i) / 2;
      }
      Time = StepStartTime + q;
      guard.check();
      Derivs();

      for (long i = 1; i <= n; ++i) {
        K2(i) = h * DY(i);
        Y(i) = Y0(i) + (K1(i) + K2(i)) / 4;
      }
      guard.check();
      Derivs();

      for (long i = 1; i <= n; ++i) {
        K3(i) = h * DY(i);
        Y(i) = Y0(i) - K2(i) + 2 * K3(i);
      }
      Time = StepStartTime + h;
      guard.check();
      Derivs();

      for (long i = 1; i <= n; ++i) {
        K4(i) = h * DY(i);
        YHalf(i) = Y0(i) + (K1(i) + 4 * K3(i) + K4(i)) / 6;
        Y(i) = YHalf(i);
      }
      guard.check();
      Derivs();

      for (long i = 1; i <= n; ++i) {
        K5(i) = h * DY(i);
        Y(i) = YHalf(i) + K5(i) / 2;
      }
      Time = StepStartTime + h + q;
      guard.check();
      Derivs();

      for (long i = 1; i <= n; ++i) {
        K6(i) = h * DY(i);
        Y(i) = YHalf(i) + (K5(i) + K6(i)) / 4;
      }
      guard.check();
      Derivs();

      for (long i = 1; i <= n; ++i) {
        K7(i) = h * DY(i);
        Y(i) = Y0(i) + (-K1(i) - 96 * K2(i) + 92 * K3(i) - 121 * K4(i) + 144 * K5(i) + 6 * K6(i) - 12 * K7(i)) / 6;
      }
      Time = StepStartTime + Step;
      guard.check();
      Derivs();

      for (long i = 1; i <= n; ++i) K8(i) = h * DY(i);

      // England's error estimate; the first component over its allowance rejects the step.
      bool rejected = false;
      for (long i = 1; i <= n && !rejected; ++i) {
        const double E = (-K1(i) + 4 * K3(i) + 17 * K4(i) - 23 * K5(i) + 4 * K7(i) - K8(i)) / 90;
        const double A = ToleranceScale * (RelativeTolerance * std::fabs(YHalf(i)) + AbsoluteTolerance);
        rejected = std::fabs(E) > A;
      }
      guard.check();
      if (!rejected) break;
      // Without a floor the step would shrink until its increments vanish and the day never ends.
      if (++halvings > kMaxHalvingsPerDay)
        rt::Raise(rt::kOverflow, kLibrarySource,
                  "The integration step was halved " + std::to_string(kMaxHalvingsPerDay) +
                      " times in one day without passing the error test");
      Step *= 0.5;
    }

    // Accepted: the second half step's end from its own stages.
    const double h = Step * 0.5;
    for (long i = 1; i <= n; ++i) Y(i) = YHalf(i) - K6(i) + 2 * K7(i);
    guard.check();
    Derivs();
    for (long i = 1; i <= n; ++i) {
      K9(i) = h * DY(i);
      Y(i) = YHalf(i) + (K5(i) + 4 * K7(i) + K9(i)) / 6;
    }
    guard.check();
    elapsed += Step;
    StepStartTime = Time;
  } while (!(elapsed > 0.999));
}

}  // namespace growth
