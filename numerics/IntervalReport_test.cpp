/*
 * Checks how MathFunc formats numbers and text, and how STAT_CPI turns a fitted line and its
 * points into a report of confidence and prediction intervals. The formatting tests walk through
 * tables of inputs and compare the returned text together with the alignment or value written
 * back. The report tests cut the text up with Lines, read figures by column with Number and hold
 * them against the interval formulas worked out in the test. Failures are compared by the number
 * ErrorOf returns, along with what the call had already changed. The last test joins reports of
 * generated data sets into one text, so the order and arithmetic of those sets are part of the
 * stored result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace {

using calvora::MathFunc;
using rt::DoubleArray;
using rt::ErrorOf;
using rt::Variant;

// Splits on CR LF and drops the separators, so "a\r\n\r\n" gives "a" and an empty line, and empty
// text gives no lines. A tail without CR LF records a failure and is left out.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    // EXPECT_NE does not stop the function. Without this break, npos + 2 would wrap round to 1 and
    // the loop would scan the text again without end.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Columns count from 1 and both ends are included: 12 to 21 reads ten characters from offset 11.
// std::stod skips leading blanks but throws on a field that is all blank.
double Number(const std::string& line, int firstColumn, int lastColumn) {
  return std::stod(line.substr(firstColumn - 1, lastColumn - firstColumn + 1));
}

TEST(FormatOutput, FieldsAsSpecified) {
  MathFunc m;
  struct Case {
    double value;
    int32_t size, decimals;
    int16_t alignment;
    // The expected texts fix the edge cases: 123456.7 with four decimals needs 11 characters, so a
    // field of 10 shows n/a, and a zero without decimals is left blank.
    const char* text;
  } cases[] = {
      {3.14159, 10, 4, 0, "    3.1416"},   {0.5, 10, 4, 0, "    0.5000"},
      {-0.5, 10, 4, 0, "   -0.5000"},     {123456.7, 10, 4, 0, "       n/a"},
      {0, 5, 0, 0, "     "},             {7, 5, 0, 0, "    7"},
      {0, 6, 2, 0, "  0.00"},            {3.14159, 10, 4, 1, "3.1416    "},
      {3.14159, 10, 4, 2, "  3.1416  "}, {-1234567.25, 12, 2, 0, " -1234567.25"},
      {-0.5, 6, 4, 0, "-0.500"},  // the leading 0 makes it one too wide: cut
  };
  for (const Case& c : cases) {
    Variant v(c.value);
    int16_t alignment = c.alignment;
    EXPECT_EQ(m.FormatOutput(v, c.size, c.decimals, &alignment), c.text) << c.value;
    // An alignment of 0 is replaced by 3, which aligns right; 1 and 2 come back unchanged.
    EXPECT_EQ(alignment, c.alignment == 0 ? 3 : c.alignment) << c.value;
    EXPECT_EQ(v.toDouble(), c.value);
  }
  Variant omitted(2.5);
  EXPECT_EQ(m.FormatOutput(omitted, 6, 1), "   2.5");
}

TEST(FormatOutput, ProbabilitiesNeverPrintAsZero) {
  MathFunc m;
  struct Case {
    // With the last argument true, a value below 0.0001 is raised by 0.0001, a negative one
    // counting as 0, and the raised value is written back: 0.00009 becomes 0.00019 and prints as
    // 0.0002.
    double value, written;
    const char* text;
  } cases[] = {
      {-0.2, 0.0001, "0.0001"},
      {0.00003, 0.00013, "0.0001"},
      {0.00009, 0.00019, "0.0002"},
      {0.25, 0.25, "0.2500"},
  };
  for (const Case& c : cases) {
    Variant v(c.value);
    int16_t alignment = 0;
    EXPECT_EQ(m.FormatOutput(v, 6, 4, &alignment, true), c.text) << c.value;
    EXPECT_NEAR(v.toDouble(), c.written, 1e-15) << c.value;
  }
  Variant v(0.5);
  EXPECT_EQ(m.FormatOutput(v, 4, 4), " n/a");
  EXPECT_EQ(ErrorOf([&] { m.FormatOutput(v, 5, 4); }), 5);  // fits, but too narrow for 0.5000
}

TEST(FormatText, AlignsCutsAndCorrectsTheAlignment) {
  MathFunc m;
  struct Case {
    const char* text;
    int32_t size;
    // An alignment of 7 is corrected to 1, except for empty text, which returns at once with 7
    // kept. When centring, the odd blank goes to the right. " ab" loses its leading blank but is
    // padded by its original length of 3, so a field of 5 yields four characters.
    int16_t alignment, writtenBack;
    const char* result;
  } cases[] = {
      {"ab", 5, 2, 2, " ab  "}, {"abcdef", 3, 2, 2, "abc"}, {" ab", 5, 3, 3, "  ab"},
      {"ab", 5, 7, 1, "ab   "}, {" ab", 5, 1, 1, "ab  "},  {"", 5, 7, 7, ""},
      {"ab", 5, 3, 3, "   ab"},
  };
  for (const Case& c : cases) {
    int16_t alignment = c.alignment;
    EXPECT_EQ(m.FormatText(c.text, c.size, &alignment), c.result) << c.text;
    EXPECT_EQ(alignment, c.writtenBack) << c.text;
  }
  EXPECT_EQ(m.FormatText("ab", 4), "ab  ");
}

class IntervalReport : public ::testing::Test {
 protected:
  // Index 0 is only a filler, since the report reads points 1 to n.
  DoubleArray x = DoubleArray::of({0, 1, 2, 3, 4, 5}, 0);
  DoubleArray y = DoubleArray::of({0, 1.2, 1.9, 3.3, 3.8, 5.4}, 0);
  const double a = 0.03, b = 1.03;  // the least-squares line of these points
  MathFunc m;
};

TEST_F(IntervalReport, LayoutAndFigures) {
  double prob = 0.95;
  std::string t = "replaced";
  m.STAT_CPI(a, b, 5, x, y, prob, t);
  EXPECT_EQ(prob, 0.95);
  std::vector<std::string> lines = Lines(t);
  // Five heading lines, one line per point, then nine closing lines that start with a rule.
  ASSERT_EQ(lines.size(), 5u + 5 + 9);
  const std::string rule(115, '-');
  EXPECT_EQ(lines[0], rule);
  EXPECT_EQ(lines[1].size(), 114u);
  EXPECT_EQ(lines[1].find("Confidence Interval"), 52u);
  EXPECT_EQ(lines[1].find("Prediction Interval"), 86u);
  EXPECT_EQ(lines[2], std::string(45, ' ') + std::string(32, '-') + "  " + std::string(36, '-'));
  EXPECT_EQ(lines[3].size(), 115u);
  EXPECT_EQ(lines[3].find("Predicted"), 23u);
  EXPECT_EQ(lines[3].find("P(PI)"), 110u);
  EXPECT_EQ(lines[4], rule);

  // A two-sided 95% interval leaves 0.025 in each tail, hence 0.975; the 3 degrees of freedom are
  // five points less the two fitted coefficients.
  double level = 0.975;
  const double tc = m.STAT_TINV(level, 3);
  double SSE = 0;
  for (int i = 1; i <= 5; ++i) SSE += std::pow(y(i) - (a + b * x(i)), 2);
  const double MSE = SSE / 3;
  for (int i = 1; i <= 5; ++i) {
    const std::string& line = lines[4 + i];
    SCOPED_TRACE(line);
    ASSERT_EQ(line.size(), 113u);
    const double p = a + b * x(i);
    // The x values have mean 3 and squared deviations summing to 10, and 0.2 is 1/5. The
    // prediction error below adds 1 for the scatter of a single new observation, giving 1.2.
    const double sc = std::sqrt((std::pow(x(i) - 3, 2) / 10 + 0.2) * MSE);
    const double sp = std::sqrt((std::pow(x(i) - 3, 2) / 10 + 1.2) * MSE);
    EXPECT_EQ(Number(line, 1, 10), x(i));
    EXPECT_EQ(Number(line, 12, 21), y(i));
    // Half a unit of the fourth decimal, the most that rounding to four decimals can add.
    EXPECT_NEAR(Number(line, 23, 32), p, 5e-5);
    EXPECT_NEAR(Number(line, 34, 41), y(i) - p, 5e-5);
    EXPECT_NEAR(Number(line, 43, 50), sc, 5e-5);
    EXPECT_NEAR(Number(line, 52, 60), p - sc * tc, 5e-5);
    EXPECT_NEAR(Number(line, 62, 70), p + sc * tc, 5e-5);
    EXPECT_NEAR(Number(line, 81, 88), sp, 5e-5);
    EXPECT_NEAR(Number(line, 90, 98), p - sp * tc, 5e-5);
    EXPECT_NEAR(Number(line, 100, 108), p + sp * tc, 5e-5);
    // An interval is marked when 0 is not strictly inside it, so one that merely touches 0 is
    // marked too.
    const bool ci = p - sc * tc >= 0 || p + sc * tc <= 0;
    const bool pi = p - sp * tc >= 0 || p + sp * tc <= 0;
    EXPECT_EQ(line.substr(71, 8), ci ? "   *    " : "        ");
    EXPECT_EQ(line.substr(109, 4), pi ? "   *" : "    ");
  }
  // Only the first point's prediction interval contains 0.
  EXPECT_EQ(lines[5][74], '*');
  EXPECT_EQ(lines[5][112], ' ');
  EXPECT_EQ(lines[9][112], '*');
  EXPECT_EQ(lines[10], rule);
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[12], "Number of CI intervals different from zero:     5 (100.00%)");
  EXPECT_EQ(lines[13], "Number of PI intervals different from zero:     4 ( 80.00%)");
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[15], "Sum of squared residuals:    0.25900");
  EXPECT_EQ(lines[16], "");
  // At the mean of x the distance term vanishes, leaving MSE/5 for the confidence interval and 1.2
  // * MSE for the prediction interval.
  const double y0 = a + b * 3, c0 = std::sqrt(MSE / 5) * tc, p0 = std::sqrt(1.2 * MSE) * tc;
  EXPECT_EQ(lines[17].substr(0, 35), "Confidence Interval of the X mean: ");
  EXPECT_NEAR(Number(lines[17], 36, 45), y0 - c0, 5e-6);
  EXPECT_EQ(lines[17].substr(45, 4), " to ");
  EXPECT_NEAR(Number(lines[17], 50, 59), y0 + c0, 5e-6);
  EXPECT_EQ(lines[18].substr(0, 35), "Prediction Interval of the X mean: ");
  EXPECT_NEAR(Number(lines[18], 36, 45), y0 - p0, 5e-6);
  EXPECT_NEAR(Number(lines[18], 50, 59), y0 + p0, 5e-6);
}

TEST_F(IntervalReport, PercentLevelAndPointsOnTheLine) {
  double fraction = 0.95, percent = 95;
  std::string fromFraction, fromPercent;
  m.STAT_CPI(a, b, 5, x, y, fraction, fromFraction);
  m.STAT_CPI(a, b, 5, x, y, percent, fromPercent);
  EXPECT_EQ(fromFraction, fromPercent);
  // A level given in percent is converted to a fraction, and the fraction is written back to the
  // caller.
  EXPECT_EQ(percent, 0.95);

  // Exact points: zero-width intervals, every one marked (the prediction 0 as well).
  DoubleArray line = DoubleArray::of({0, 0, 1, 2, 3}, 0);
  double prob = 0.9;
  std::string t;
  m.STAT_CPI(0, 1, 4, line, line, prob, t);
  std::vector<std::string> lines = Lines(t);
  // With four points the closing lines sit one index earlier than in the five-point report.
  EXPECT_EQ(lines[11], "Number of CI intervals different from zero:     4 (100.00%)");
  EXPECT_EQ(lines[12], "Number of PI intervals different from zero:     4 (100.00%)");
  EXPECT_EQ(lines[5].substr(71, 8), "   *    ");
  EXPECT_EQ(lines[5].substr(109, 4), "   *");
}

TEST_F(IntervalReport, NoMarkedInterval) {
  // Points 1 to 5 have mean 0.2 and no slope, so the line passed below is their least-squares fit
  // and each interval spans 0.
  DoubleArray flatY = DoubleArray::of({0, 1, -1, 1, -1, 1}, 0);
  double prob = 0.95;
  std::string t;
  m.STAT_CPI(0.2, 0, 5, x, flatY, prob, t);
  std::vector<std::string> lines = Lines(t);
  // A count of 0 shows as blanks, like the zero without decimals in FieldsAsSpecified.
  EXPECT_EQ(lines[12], "Number of CI intervals different from zero:       (  0.00%)");
}

TEST_F(IntervalReport, Failures) {
  std::string t = "before";
  double prob = 1;
  EXPECT_EQ(ErrorOf([&] { m.STAT_CPI(a, b, 5, x, y, prob, t); }), 5);
  EXPECT_EQ(t, "before");
  prob = 100;
  EXPECT_EQ(ErrorOf([&] { m.STAT_CPI(a, b, 5, x, y, prob, t); }), 5);
  // The percent conversion comes before the range check, so the rejected 100 has already become 1.
  EXPECT_EQ(prob, 1);
  EXPECT_EQ(t, "before");
  // Two points: the residual mean square divides by 0 before anything is written.
  prob = 95;
  EXPECT_EQ(ErrorOf([&] { m.STAT_CPI(a, b, 2, x, y, prob, t); }), 11);
  EXPECT_EQ(prob, 95);
  EXPECT_EQ(t, "before");
  // All x equal: the first point's line fails after the heading.
  DoubleArray same = DoubleArray::of({0, 2, 2, 2, 2}, 0);
  // Both prob and t have changed by the time this call fails: the level is converted and the five
  // heading lines have replaced the text.
  EXPECT_EQ(ErrorOf([&] { m.STAT_CPI(a, b, 4, same, y, prob, t); }), 6);
  EXPECT_EQ(prob, 0.95);
  EXPECT_EQ(Lines(t).size(), 5u);
  // Index 6 lies past the end of arrays that stop at 5.
  EXPECT_EQ(ErrorOf([&] { m.STAT_CPI(a, b, 6, x, y, prob, t); }), 9);
}



// ---- The report held to stored texts ----
//
// STAT_CPI's reports for a table of data sets, compared character for character with
// numerics/testdata/STAT_CPI_reference.txt, which this test wrote from the report as it stood
// before its fields were formatted in place. The fields cover ties at the last decimal, values
// that round to zero from either side, negative zero, fields too wide for their column, and
// 4000 points of every magnitude (held as a digest). RUVX_WRITE_CPI_REFERENCE=<path> writes the
// file afresh instead of comparing.

namespace cpi_reference {

struct DataSet {
  std::string name;
  double a = 0, b = 0, prob = 0.95;
  std::vector<double> x, y;  // points 1 to n
  bool digest = false;
};

std::vector<DataSet> DataSets() {
  std::vector<DataSet> sets;
  sets.push_back({"five points", 0.03, 1.03, 0.95, {1, 2, 3, 4, 5}, {1.2, 1.9, 3.3, 3.8, 5.4}});

  DataSet mixed{"every magnitude and sign", 2, 0.5, 90, {}, {}};
  for (int i = 1; i <= 150; ++i) {
    const double x = ((i * 7919) % 1000 - 500) * std::pow(10.0, (i % 9) - 4);
    mixed.x.push_back(x);
    mixed.y.push_back(2 + 0.5 * x + ((i * 104729) % 2001 - 1000) * std::pow(10.0, (i % 7) - 6));
  }
  sets.push_back(mixed);

  // Binary fractions that end in 5 just past the fourth decimal, values that round to zero,
  // negative zero, and values too wide for the columns.
  DataSet ties{"ties, zeros and wide fields", 0, 1, 0.95, {}, {}};
  const double values[] = {0.03125,  -0.03125, 0.15625,   -0.46875,   1.00005,  0.00005,
                           -0.00005, 0.00004,  -0.00004,  -0.0,       0.0,      1e-20,
                           -1e-20,   12.34565, 99999.99995, 99999.9999, 1e5,     -1e5,
                           1e9,      -123456.78, 5e-324,  0.99999995, -0.99999995, 2.5e-5};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    ties.x.push_back(values[i]);
    // Stepping by 5 through 24 values visits each one once and never pairs a value with itself.
    // The first x takes values[3], -0.46875, as its y. With a = 0 and b = 1 the predicted column
    // repeats x, so the same values are tested there as well.
    ties.y.push_back(values[(i * 5 + 3) % std::size(values)]);
  }
  sets.push_back(ties);

  sets.push_back({"points on the line", 1, -2, 0.99, {-3, -1, 0, 2, 7}, {7, 3, 1, -3, -13}});

  DataSet many{"4000 points", -3.5, 0.125, 0.95, {}, {}, true};
  for (int i = 1; i <= 4000; ++i) {
    const double x = ((i * 7919) % 4001 - 2000) * std::pow(10.0, (i % 13) - 7);
    many.x.push_back(x);
    // The LL is needed because 4000 * 15485863 is about 6.2e10, beyond a 32-bit int.
    many.y.push_back(-3.5 + 0.125 * x + ((i * 15485863LL) % 3001 - 1500) * std::pow(10.0, (i % 11) - 8));
  }
  sets.push_back(many);
  return sets;
}

std::string Report(const DataSet& set) {
  DoubleArray x(0, static_cast<long>(set.x.size())), y = x;
  for (std::size_t i = 0; i < set.x.size(); ++i) {
    x(static_cast<long>(i) + 1) = set.x[i];
    y(static_cast<long>(i) + 1) = set.y[i];
  }
  MathFunc m;
  // A copy, because STAT_CPI writes the converted level back and the set is const.
  double prob = set.prob;
  std::string t;
  m.STAT_CPI(set.a, set.b, static_cast<int32_t>(set.x.size()), x, y, prob, t);
  return t;
}

// A 64-bit FNV-1a hash, where the multiplication wraps modulo 2^64. Reading the bytes as unsigned
// char keeps values above 127 from being sign-extended, and the zero-padded format fixes the
// length at 16 digits.
std::string Digest(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// One block per data set: "set <name>", then the report's lines, or "digest <hex>", then "end".
std::string Block(const DataSet& set) {
  const std::string report = Report(set);
  std::string block = "set " + set.name + "\n";
  if (set.digest) {
    // The digest covers the raw report, CR LF included, whereas the listed lines below are stored
    // with LF alone.
    block += "digest " + Digest(report) + "\n";
  } else {
    for (const std::string& line : Lines(report)) block += line + "\n";
  }
  return block + "end\n";
}

std::string ReferencePath() {
  return std::string(RUVX_SOURCE_DIR) + "/numerics/testdata/STAT_CPI_reference.txt";
}

}  // namespace cpi_reference

TEST(IntervalReportReference, ReportsMatchTheStoredTextsToTheLastCharacter) {
  using namespace cpi_reference;
  std::string all;
  for (const DataSet& set : DataSets()) all += Block(set);
  if (const char* path = std::getenv("RUVX_WRITE_CPI_REFERENCE")) {
    std::ofstream(path, std::ios::binary) << all;
    // GTEST_SKIP returns from the test, so a run that writes the file compares nothing.
    GTEST_SKIP() << "reference written to " << path;
  }
  std::ifstream in(ReferencePath(), std::ios::binary);
  ASSERT_TRUE(in) << ReferencePath();
  std::stringstream stored;
  stored << in.rdbuf();
  // Compare block by block, so that a difference names its data set and line.
  std::istringstream expected(stored.str()), actual(all);
  std::string e, a, set;
  int line = 0;
  while (std::getline(expected, e)) {
    ASSERT_TRUE(std::getline(actual, a)) << "report ends early in " << set;
    if (e.rfind("set ", 0) == 0) {
      set = e.substr(4);
      line = 0;
    }
    ASSERT_EQ(a, e) << set << ", line " << line;
    ++line;
  }
  // The loop stops at the end of the stored text, so extra output can only be noticed here.
  EXPECT_FALSE(std::getline(actual, a)) << "report longer than stored";
}

}  // namespace
