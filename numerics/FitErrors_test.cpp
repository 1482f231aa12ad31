#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/MessageSink.h"

namespace calvora {
namespace {

using Icon = rt::MessageIcon;

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

// Records the message boxes shown while it lives.
class Messages {
 public:
  Messages() {
    previous_ = rt::SetMessageHandler(
        [this](const std::string& text, Icon icon) { shown.emplace_back(text, icon); });
  }
  ~Messages() { rt::SetMessageHandler(previous_); }
  std::vector<std::pair<std::string, Icon>> shown;

 private:
  rt::MessageHandler previous_;
};

struct Points {
  DoubleArray x, y, sigx, sigy;
};

// Points 1..n; element 0 is never read.
Points Make(std::vector<double> x, std::vector<double> y, double sigx, double sigy) {
  Points p;
  x.insert(x.begin(), 99);
  y.insert(y.begin(), 99);
  p.x = DoubleArray::of(x);
  p.y = DoubleArray::of(y);
  p.sigx = DoubleArray(0, p.x.ubound());
  p.sigy = DoubleArray(0, p.x.ubound());
  p.sigx.fill(sigx);
  p.sigy.fill(sigy);
  return p;
}

struct Fit {
  double a = -7, b = -7, siga = -7, sigb = -7, chi2 = -7, Q = -7;
};

Fit FitLine(MathFunc& m, const Points& p, double acc = 1e-6) {
  Fit f;
  EXPECT_TRUE(m.Reg_FitRandomXY(p.x, p.y, p.sigx, p.sigy, f.a, f.b, f.siga, f.sigb, f.chi2, f.Q, acc)
                  .isEmpty());
  return f;
}

TEST(FitRandomXY, PointsOnTheDiagonal) {
  Messages boxes;
  MathFunc m;
  Fit f = FitLine(m, Make({1, 2, 3, 4}, {1, 2, 3, 4}, 0.1, 0.1));
  EXPECT_NEAR(f.b, 1, 1e-5);
  EXPECT_NEAR(f.a, 0, 1e-5);
  EXPECT_NEAR(f.chi2, 0, 1e-9);
  EXPECT_NEAR(f.Q, 1, 1e-9);
  EXPECT_TRUE(boxes.shown.empty());
  // The offset is now the minimum plus 1, so the chi-square at the fitted angle is about -1.
  EXPECT_NEAR(m.STAT_ChiXY(std::atan(f.b)), -1, 1e-6);
}

TEST(FitRandomXY, ScatteredPointsWithErrorsInBothVariables) {
  Messages boxes;
  MathFunc m;
  Points p = Make({0, 0.9, 1.8, 2.6, 3.3, 4.4, 5.2, 6.1, 6.5, 7.4},
                  {5.9, 5.4, 4.4, 4.6, 3.5, 3.7, 2.8, 2.8, 2.4, 1.5}, 0.2, 0.3);
  Fit f = FitLine(m, p);
  // Figures from an independent golden-section and bisection run of the same scheme.
  EXPECT_NEAR(f.a, 5.7727581, 1e-5);
  EXPECT_NEAR(f.b, -0.5426068, 1e-5);
  EXPECT_NEAR(f.siga, 0.19152932, 1e-6);
  EXPECT_NEAR(f.sigb, 0.04264760, 1e-6);
  EXPECT_NEAR(f.chi2, 7.871935965, 1e-8);
  EXPECT_NEAR(f.Q, 0.44607888, 1e-6);  // Q(4, chi2 / 2)
  // The fitted line minimises chi2 = sum (y - a - b x)^2 / (b^2 sx^2 + sy^2) over a and b.
  auto chi2 = [&](double a, double b) {
    double s = 0;
    for (int i = 1; i <= 10; ++i) s += std::pow(p.y(i) - a - b * p.x(i), 2) / (b * b * 0.04 + 0.09);
    return s;
  };
  EXPECT_NEAR(f.chi2, chi2(f.a, f.b), 1e-6 * f.chi2);
  for (double da : {-0.01, 0.01}) EXPECT_GT(chi2(f.a + da, f.b), f.chi2);
  for (double db : {-0.001, 0.001}) EXPECT_GT(chi2(f.a, f.b + db), f.chi2);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(FitRandomXY, ConstantYReturnsWithNothingWritten) {
  MathFunc m;
  Fit f = FitLine(m, Make({1, 2, 3}, {5, 5, 5}, 0.1, 0.1));
  EXPECT_EQ(f.a, -7);
  EXPECT_EQ(f.b, -7);
  EXPECT_EQ(f.siga, -7);
  EXPECT_EQ(f.sigb, -7);
  EXPECT_EQ(f.chi2, -7);
  EXPECT_EQ(f.Q, -7);
  // FitCount stays 0, so the chi-square still has no points to work on.
  EXPECT_EQ(ErrorOf([&] { m.STAT_ChiXY(0.0); }), 6);
}

TEST(FitRandomXY, TwoPointsTakeQFromTheGammaFunctionMessage) {
  Messages boxes;
  MathFunc m;
  Fit f = FitLine(m, Make({1, 3}, {2, 5}, 0.1, 0.1));
  EXPECT_EQ(f.Q, 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first, "Error in Incomplete Gamma function Q(a,x) = 1 - P(a,x)");
  EXPECT_NEAR(f.b, 1.5, 1e-5);
  EXPECT_NEAR(f.a, 0.5, 1e-5);
}

TEST(FitRandomXY, AllXEqualFailsInTheFirstGuess) {
  MathFunc m;
  Fit f;
  Points p = Make({2, 2, 2}, {1, 2, 3}, 0.1, 0.1);
  EXPECT_EQ(ErrorOf([&] { m.Reg_FitRandomXY(p.x, p.y, p.sigx, p.sigy, f.a, f.b, f.siga, f.sigb,
                                            f.chi2, f.Q, 1e-6); }),
            6)
      << "0/0 in the least-squares first guess";
}

TEST(FitErrorsState, NewObjectHasNoPointsAndTwoObjectsKeepTheirOwn) {
  MathFunc fresh;
  EXPECT_EQ(ErrorOf([&] { fresh.STAT_ChiXY(0.0); }), 6) << "0/0 with no points";
  double xmin = 0;
  EXPECT_EQ(ErrorOf([&] { fresh.Search_brent(0, 0.5, 1, 1e-6, xmin); }), 6);
  EXPECT_EQ(ErrorOf([&] { fresh.Root_zbrent(0.0, 1.0, 1e-6); }), 6);

  MathFunc first, second;
  FitLine(first, Make({1, 2, 3, 4}, {1, 2, 3, 4}, 0.1, 0.1));
  const double before = first.STAT_ChiXY(0.3);
  FitLine(second, Make({1, 2, 3, 4, 5}, {9, 7, 6, 3, 1}, 0.2, 0.5));
  EXPECT_EQ(first.STAT_ChiXY(0.3), before) << "the second fit left the first object alone";
  EXPECT_NE(second.STAT_ChiXY(0.3), before);
  EXPECT_EQ(ErrorOf([&] { fresh.STAT_ChiXY(0.0); }), 6) << "and the fresh one empty";
}

// The searches on a fitted object; after the fit the chi-square is measured from its minimum
// plus 1, so it is -1 at the best angle and has two roots around it.
class ChiSquareSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    FitLine(m, Make({1, 2, 3, 4, 5}, {1.1, 1.9, 3.2, 3.8, 5.1}, 0.1, 0.1));
    // The best angle of the scaled line, found afresh to a tight tolerance.
    m.Search_brent(-0.5, 0.8, 1.5, 1e-10, best);
  }
  MathFunc m;
  double best = 0;
};

TEST_F(ChiSquareSearch, BrentFindsTheMinimumAndZbrentItsRoots) {
  Messages boxes;
  double xmin = 0;
  double fmin = m.Search_brent(best - 0.4, best + 0.01, best + 0.4, 1e-8, xmin);
  EXPECT_NEAR(xmin, best, 1e-6);
  EXPECT_NEAR(fmin, -1, 1e-9);
  double upper = m.Root_zbrent(best, best + 0.5, 1e-10);
  double lower = m.Root_zbrent(best, best - 0.5, 1e-10);
  EXPECT_GT(upper, best);
  EXPECT_LT(lower, best);
  EXPECT_NEAR(m.STAT_ChiXY(upper), 0, 1e-6);
  EXPECT_NEAR(m.STAT_ChiXY(lower), 0, 1e-6);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ChiSquareSearch, MnbrakRunsDownhillAndBracketsTheMinimum) {
  struct Case {
    const char* name;
    double ax, bx;
  } cases[] = {
      {"downhill as given", best - 0.3, best - 0.2},
      {"uphill as given: the points are exchanged", best - 0.2, best - 0.3},
      {"from the far side", best + 0.4, best + 0.35},
  };
  for (const auto& c : cases) {
    double ax = c.ax, bx = c.bx, cx = 0, fa = 0, fb = 0, fc = 0;
    EXPECT_TRUE(m.Search_mnbrak(ax, bx, cx, fa, fb, fc).isEmpty());
    EXPECT_LT(fb, fa) << c.name;
    EXPECT_LE(fb, fc) << c.name;
    EXPECT_EQ(fa, m.STAT_ChiXY(ax)) << c.name;
    EXPECT_EQ(fb, m.STAT_ChiXY(bx)) << c.name;
    EXPECT_EQ(fc, m.STAT_ChiXY(cx)) << c.name;
    EXPECT_LT(std::min(ax, cx), best) << c.name;
    EXPECT_GT(std::max(ax, cx), best) << c.name;
  }
  // Uphill from ax to bx: the two are exchanged before the search starts.
  double ax = best + 0.1, bx = best + 0.3, cx = 0, fa = 0, fb = 0, fc = 0;
  m.Search_mnbrak(ax, bx, cx, fa, fb, fc);
  EXPECT_LT(fb, fa);
}

TEST_F(ChiSquareSearch, UnbracketedRootStartsFromAMinimumBracket) {
  Messages boxes;
  // Both points on the same side of zero: the box is shown and the search goes on from the
  // bracket of a minimum, which here holds a root.
  double root = m.Root_zbrent(best + 0.5, best + 0.5, 1e-10);
  ASSERT_GE(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], std::make_pair(std::string("Root is being bracketed for zbrent"), Icon::None));
  EXPECT_NEAR(m.STAT_ChiXY(root), 0, 1e-6);
}

TEST_F(ChiSquareSearch, BrentWithoutConvergenceShowsItsMessage) {
  Messages boxes;
  double xmin = 0;
  // A negative tolerance can never be met, so all 100 iterations run.
  double f = m.Search_brent(best - 1.5, best, best + 1.5, -1, xmin);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0],
            std::make_pair(std::string("BRENT function exceeded maximum iterations"), Icon::Information));
  EXPECT_EQ(f, m.STAT_ChiXY(xmin)) << "the best point so far is returned";
}

// Mended: the bracket search never left a single point on a flat objective (ax = bx, as when
// the first guess has slope 0 exactly), and so never returned. It now ends with an error.
TEST(FitRandomXY, FlatStartEndsWithAnErrorInsteadOfSearchingForever) {
  MathFunc m;
  Fit f;
  // Symmetric about x = 2: the first guess has slope 0, so both starting angles are 0.
  Points p = Make({1, 2, 3}, {1, 0, 1}, 0.1, 0.1);
  EXPECT_EQ(ErrorOf([&] { m.Reg_FitRandomXY(p.x, p.y, p.sigx, p.sigy, f.a, f.b, f.siga, f.sigb,
                                            f.chi2, f.Q, 1e-6); }),
            5);
  double ax = 0.2, bx = 0.2, cx = 0, fa = 0, fb = 0, fc = 0;
  EXPECT_EQ(ErrorOf([&] { m.Search_mnbrak(ax, bx, cx, fa, fb, fc); }), 5);
}

}  // namespace
}  // namespace calvora
