// The report's fields written in place hold to FormatOutput, character for character, over
// values of every kind: ties at the last decimal and at the fifteenth digit, values that round
// to zero or up to a wider field, and random values of every magnitude and of every bit pattern.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"
#include "numerics/ReportField.h"

namespace {

using calvora::MathFunc;

std::vector<double> Values() {
  std::vector<double> values = {0,        -0.0,      0.00005,   -0.00005, 0.00004999999999,
                                0.03125,  -0.46875,  12.34565,  1.00005,  99999.99995,
                                99999.9999, 9999.99995, 100000,  -100000, 1e9,
                                5e-324,   -5e-324,   1e-20,     0.5,      -0.5,
                                1.5e-4,   2.5e-4,    1234.56785, 1e15,    1e300,
                                -1e300,   1.7976931348623157e308, 4503599627370495.5,
                                1234567890123455.0, 0.1234567890123455};
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 20000; ++i) {
    // Every magnitude from 1E-9 to 1E7, either sign.
    const double magnitude = std::pow(10.0, -9 + 16 * unit(random));
    values.push_back(random() % 2 ? magnitude : -magnitude);
    // Halves of a ten-thousandth and their neighbours: the ties of the last decimal.
    const double half = (static_cast<double>(random() % 1000000000) + 0.5) / 1e4;
    values.push_back(half);
    values.push_back(std::nextafter(half, 0.0));
    values.push_back(-std::nextafter(half, 1e9));
    // Decimals with few digits, as data are typed.
    values.push_back(static_cast<double>(random() % 100000000) / std::pow(10.0, random() % 9));
    // Any finite bit pattern.
    const double bits = std::bit_cast<double>(random());
    if (std::isfinite(bits)) values.push_back(bits);
  }
  // Sixteen-digit numbers ending in 5: ties of the fifteenth digit, at several scales.
  for (int i = 0; i < 2000; ++i) {
    const double tie = static_cast<double>(1000000000000000ull + (random() % 900000000000000ull) * 10 + 5);
    values.push_back(tie / std::pow(10.0, 11 + random() % 6));
  }
  return values;
}

TEST(ReportField, WritesWhatFormatOutputGives) {
  MathFunc m;
  struct Field {
    int32_t size, decimals;
  };
  const Field fields[] = {{10, 4}, {9, 4}, {8, 4}, {6, 4}, {12, 2}, {14, 7}};
  int mismatches = 0;
  for (double value : Values()) {
    for (const Field& f : fields) {
      char text[64];
      ASSERT_TRUE(calvora::WriteReportField(value, f.size, f.decimals, text)) << value;
      rt::Variant v(value);
      int16_t alignment = 0;
      const std::string expected = m.FormatOutput(v, f.size, f.decimals, &alignment);
      const std::string written(text, f.size);
      if (written != expected && ++mismatches <= 10) {
        ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value << ") in "
                      << f.size << "." << f.decimals << ": [" << written << "], FormatOutput ["
                      << expected << "]";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ReportField, LeavesToFormatOutputWhatItDoesNotTake) {
  char text[64];
  EXPECT_FALSE(calvora::WriteReportField(std::nan(""), 10, 4, text));
  EXPECT_FALSE(calvora::WriteReportField(INFINITY, 10, 4, text));
  EXPECT_FALSE(calvora::WriteReportField(1.5, 5, 4, text));   // narrower than the decimals need
  EXPECT_FALSE(calvora::WriteReportField(1.5, 10, 0, text));  // a whole number
  EXPECT_FALSE(calvora::WriteReportField(1.5, 80, 4, text));
}

}  // namespace
