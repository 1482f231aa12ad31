#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "growth/Williams.h"

namespace {

// A Williams object whose derivative routine is a given function of (Y, Time), so the day
// integrator can be driven on equations with known behaviour.
class IntegratorProbe : public growth::Williams {
 public:
  using Williams::DY;
  using Williams::DY0;
  using Williams::IntegrateDay;
  using Williams::StateCount;
  using Williams::Step;
  using Williams::StepStartTime;
  using Williams::Time;
  using Williams::Y;
  using Williams::Y0;

  IntegratorProbe(long states, double dayStartStep, double relative, double absolute, double scale = 1) {
    StateCount = states;
    WorkSize = static_cast<int32_t>(states);
    DayStartStep = dayStartStep;
    RelativeTolerance = relative;
    AbsoluteTolerance = absolute;
    ToleranceScale = scale;
    for (rt::DoubleArray* a : {&Y, &DY, &Y0, &DY0}) a->redim(0, states);
    CreateWorkArrays();
  }

  void Derivs() override {
    times.push_back(Time);
    if (derivative) derivative(*this);
  }

  std::function<void(IntegratorProbe&)> derivative;
  std::vector<double> times;  // Time seen by each Derivs call
};

// dy/dt = y from y = 1 (with DY already holding the derivative there, as Initial leaves it).
IntegratorProbe Exponential(double dayStartStep, double relative, double absolute) {
  IntegratorProbe p(1, dayStartStep, relative, absolute);
  p.Y(1) = 1;
  p.DY(1) = 1;
  p.derivative = [](IntegratorProbe& s) { s.DY(1) = s.Y(1); };
  return p;
}

int ErrorOf(const std::function<void()>& f, std::string* description = nullptr) {
  try {
    f();
  } catch (const rt::Error& e) {
    if (description) *description = e.description();
    return e.number();
  }
  return 0;
}

TEST(WilliamsIntegrator, ConstantDerivativeIsAlwaysAcceptedEvenWithZeroTolerances) {
  // Every stage increment is equal, so the error estimate is exactly 0 and |E| = A = 0 passes.
  IntegratorProbe p(2, 1, 0, 0);
  p.Y(1) = 10;
  p.Y(2) = -4;
  p.derivative = [](IntegratorProbe& s) {
    s.DY(1) = 1.5;
    s.DY(2) = -0.25;
  };
  p.DY(1) = 1.5;
  p.DY(2) = -0.25;
  p.IntegrateDay();
  EXPECT_EQ(p.Y(1), 11.5);
  EXPECT_EQ(p.Y(2), -4.25);
  EXPECT_EQ(p.Time, 1);
  EXPECT_EQ(p.StepStartTime, 1);
  // Seven stage calls and one for the accepted step, at the quarter points of the step.
  EXPECT_EQ(p.times, (std::vector<double>{0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1}));
}

TEST(WilliamsIntegrator, ErrorTestAndStepHalving) {
  // For dy/dt = y over a step of 1 from y = 1, England's estimate is exactly 7/16384 at
  // YHalf = 1.6484375; a step of 0.5 has a relative error of about 1.15E-5. The second half
  // day starts from the derivative of the first one's last stage, not of its end state.
  struct Case {
    const char* name;
    double relative, absolute;
    double y;         // after one day
    int calls;        // Derivs calls in that day
    double lastStep;  // Step at the day's end
  } cases[] = {
      {"error equal to its allowance passes", 0, 7.0 / 16384, 2.71734619140625, 8, 1},
      {"error just over its allowance halves the step", 0, std::nextafter(7.0 / 16384, 0), 2.718310524155404,
       7 + 8 + 8, 0.5},
      {"relative allowance above the error", 1e-3, 0, 2.71734619140625, 8, 1},
      {"relative allowance between the errors of 1 and 0.5", 1e-4, 0, 2.718310524155404, 23, 0.5},
  };
  for (const auto& c : cases) {
    IntegratorProbe p = Exponential(1, c.relative, c.absolute);
    p.IntegrateDay();
    EXPECT_DOUBLE_EQ(p.Y(1), c.y) << c.name;
    EXPECT_EQ(static_cast<int>(p.times.size()), c.calls) << c.name;
    EXPECT_EQ(p.Step, c.lastStep) << c.name;
    EXPECT_EQ(p.Time, 1) << c.name;
  }
}

TEST(WilliamsIntegrator, EveryDayStartsAgainFromTheDayStartStep) {
  IntegratorProbe p = Exponential(1, 1e-4, 0);
  p.IntegrateDay();
  ASSERT_EQ(p.times.size(), 23u);
  p.times.clear();
  p.IntegrateDay();
  // Had the halved step carried over, the second day would take two steps and 16 calls.
  EXPECT_EQ(p.times.size(), 23u);
  EXPECT_EQ(p.Time, 2);
}

TEST(WilliamsIntegrator, DayIsNotCutToLength) {
  struct Case {
    double dayStartStep;
    int steps;
    double time;
  } cases[] = {{1, 1, 1}, {0.5, 2, 1}, {0.25, 4, 1}, {0.3, 4, 1.2}, {0.6, 2, 1.2}, {2, 1, 2}};
  for (const auto& c : cases) {
    IntegratorProbe p(1, c.dayStartStep, 1, 1);
    p.derivative = [](IntegratorProbe& s) { s.DY(1) = 1; };
    p.DY(1) = 1;
    p.IntegrateDay();
    EXPECT_EQ(static_cast<int>(p.times.size()), 8 * c.steps) << c.dayStartStep;
    EXPECT_NEAR(p.Time, c.time, 1e-12) << c.dayStartStep;
    EXPECT_NEAR(p.Y(1), c.time, 1e-12) << c.dayStartStep;
  }
}

TEST(WilliamsIntegrator, FirstStageUsesTheDerivativeLeftInDY) {
  // No evaluation at the start of a step: a stale DY of 0 gives K1 = 0, the other stages 1/2,
  // so the first half step gains 5/12 and the second 1/2.
  IntegratorProbe p(1, 1, 1, 1);
  p.derivative = [](IntegratorProbe& s) { s.DY(1) = 1; };
  p.DY(1) = 0;
  p.IntegrateDay();
  EXPECT_DOUBLE_EQ(p.Y(1), 5.0 / 12 + 0.5);
}

TEST(WilliamsIntegrator, EndlessDaysEndWithAnError) {
  struct Case {
    const char* name;
    double dayStartStep, relative, absolute;
    const char* description;
  } cases[] = {
      {"an error that never vanishes, with zero tolerances", 1, 0, 0,
       "The integration step was halved 40 times in one day without passing the error test"},
      {"zero tolerances: the step shrinks until its error rounds to 0", 1, 0, 0,
       "The day's integration did not end within 100000 steps"},
      {"a day start step of 0", 0, 1, 1, "The day's integration did not end within 100000 steps"},
      {"a negative day start step", -1, 1, 1, "The day's integration did not end within 100000 steps"},
  };
  for (const auto& c : cases) {
    IntegratorProbe p = Exponential(c.dayStartStep, c.relative, c.absolute);
    if (&c == &cases[0]) {
      // Derivatives alternating in sign keep England's estimate proportional to the step.
      p.derivative = [](IntegratorProbe& s) { s.DY(1) = s.times.size() % 2 ? 1 : -1; };
    }
    std::string description;
    EXPECT_EQ(ErrorOf([&] { p.IntegrateDay(); }, &description), 6) << c.name;
    EXPECT_EQ(description, c.description) << c.name;
  }
}

TEST(WilliamsIntegrator, RunTimeErrorsEndTheDay) {
  // More states than work-array elements.
  IntegratorProbe small(1, 1, 1, 1);
  small.StateCount = 2;
  for (rt::DoubleArray* a : {&small.Y, &small.DY, &small.Y0, &small.DY0}) a->redim(0, 2);
  EXPECT_EQ(ErrorOf([&] { small.IntegrateDay(); }), 9);

  // A stage that overflows.
  IntegratorProbe huge(1, 1, 1, 1);
  huge.derivative = [](IntegratorProbe& s) { s.DY(1) = 1e308; };
  huge.DY(1) = 1e308;
  EXPECT_EQ(ErrorOf([&] { huge.IntegrateDay(); }), 6);
}

}  // namespace
