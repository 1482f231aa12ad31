/*
 * Pins down the behaviour of the runtime library by calling it and comparing results: arithmetic,
 * conversions, arrays, number and date text, variants, messages and the class registry. Failures
 * are mostly checked through ErrorOf, which runs a callable and gives the number of the error it
 * raised, or 0 when it raised none. Many tests walk a table of inputs and expected results, so a
 * new case is usually one more row. The message handler, the registry and the process locale
 * outlive a single test; the handler and the locale are put back after use, while registrations
 * stay.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "platform/runtime/ErrorOf.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MessageSink.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/TestLocales.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Variant.h"

namespace {

using rt::ErrorOf;

// The numbers separate the kinds of failure: 11 is a nonzero value divided by zero, 5 an argument
// outside a function's domain, 6 a result too large for its type. 0/0 belongs to 6, not 11, so Div
// has to look at the dividend as well.
TEST(GuardedArithmetic, RaisesTheDesignedErrorNumbers) {
  struct Case {
    const char* name;
    std::function<void()> op;
    // 0 stands for an operation that must finish without raising.
    int expected;
  } cases[] = {
      {"x/0", [] { rt::Div(1, 0); }, 11},
      {"-x/0", [] { rt::Div(-3, 0); }, 11},
      {"0/0", [] { rt::Div(0, 0); }, 6},
      {"overflowing quotient", [] { rt::Div(1e308, 1e-10); }, 6},
      {"log(0)", [] { rt::Log(0); }, 5},
      {"log(-1)", [] { rt::Log(-1); }, 5},
      {"sqrt(-1)", [] { rt::Sqrt(-1); }, 5},
      {"(-8)^0.5", [] { rt::Pow(-8, 0.5); }, 5},
      {"exp(1000)", [] { rt::Exp(1000); }, 6},
      {"10^400", [] { rt::Pow(10, 400); }, 6},
      {"CLng past 2^31", [] { rt::CLng(2147483648.0); }, 6},
      {"CInt past 2^15", [] { rt::CInt(32767.5); }, 6},
      {"long overflow", [] { rt::AddL(2147483647, 1); }, 6},
      {"CSng past float", [] { rt::CSng(1e39); }, 6},
      {"valid", [] { rt::Div(1, 4); rt::Log(1); rt::Pow(-8, 3); rt::Sqrt(0); }, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.op), c.expected) << c.name;
}

TEST(GuardedArithmetic, FpGuardReportsPlainArithmetic) {
  // Being volatile, the operands force the arithmetic to happen at run time, between the guard's
  // construction and check(); constants could be folded during compilation and leave the guard
  // nothing to see.
  volatile double zero = 0.0, one = 1.0, big = 1e308;
  EXPECT_EQ(ErrorOf([&] { rt::FpGuard g; volatile double r = one / zero; (void)r; g.check(); }), 11);
  EXPECT_EQ(ErrorOf([&] { rt::FpGuard g; volatile double r = zero / zero; (void)r; g.check(); }), 6);
  EXPECT_EQ(ErrorOf([&] { rt::FpGuard g; volatile double r = big * 10; (void)r; g.check(); }), 6);
  // 1/3 is inexact in binary, and that alone must not count as an error.
  EXPECT_EQ(ErrorOf([&] { rt::FpGuard g; volatile double r = one / 3; (void)r; g.check(); }), 0);
}

TEST(WholeNumbers, RoundHalvesToEven) {
  struct { double in; int32_t out; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
  for (auto c : cases) EXPECT_EQ(rt::CLng(c.in), c.out) << c.in;
  // The range is judged after rounding: -32768.4 becomes -32768, the lowest 16-bit value, and
  // passes, whereas 32767.5 in the error table above rounds to 32768 and raises 6.
  EXPECT_EQ(rt::CInt(-32768.4), -32768);
  // The result is the nearest float widened back to double, which differs from the double 0.1.
  EXPECT_EQ(rt::CSng(0.1), static_cast<double>(0.1f));
}

TEST(BoundedArray, OwnBoundsAndCheckedAccess) {
  // Both bounds are inclusive, so (1, 3) gives three elements at 1, 2 and 3.
  rt::DoubleArray a(1, 3);
  a(1) = 10;
  a(3) = 30;
  EXPECT_EQ(a.lbound(), 1);
  EXPECT_EQ(a.ubound(), 3);
  EXPECT_EQ(ErrorOf([&] { a(0); }), 9);
  EXPECT_EQ(ErrorOf([&] { a(4); }), 9);
  EXPECT_EQ(ErrorOf([&] { a(1, 1); }), 9) << "wrong number of dimensions";
  // Elements within the old bounds survive and the added ones, here 4 and 5, start at zero.
  a.redimPreserve(1, 5);
  EXPECT_EQ(a(3), 30);
  EXPECT_EQ(a(5), 0);

  rt::DoubleArray empty;
  EXPECT_EQ(ErrorOf([&] { empty.ubound(); }), 9) << "no elements";
  EXPECT_EQ(ErrorOf([&] { empty(0); }), 9);

  // Bounds come in lower and upper pairs, one pair per dimension: rows 0 to 2, columns 0 to 1.
  // ubound takes a 1-based dimension, so ubound(2) is the column bound 1 and ubound(3) is out of
  // range.
  rt::DoubleArray m(0, 2, 0, 1);
  m(2, 1) = 7;
  EXPECT_EQ(m.ubound(2), 1);
  EXPECT_EQ(ErrorOf([&] { m.ubound(3); }), 9);
  m.redimPreserve(0, 2, 0, 4);
  EXPECT_EQ(m(2, 1), 7) << "growing the last dimension keeps elements";
  EXPECT_EQ(ErrorOf([&] { m.redimPreserve(0, 3, 0, 4); }), 9) << "only the last dimension may change";
  // A lower bound above the upper one is refused at construction.
  EXPECT_EQ(ErrorOf([&] { rt::DoubleArray bad(3, 1); }), 9);
}

// A "0" forces a digit and a "#" shows one only when needed. So 0.25 under "###.0" has no leading
// zero and rounds to ".3", and "####0.0###" keeps between one and four decimals: 3 gives "3.0",
// 3.14159 gives "3.1416". A percent sign scales by 100, turning 0.125 into "12.5%".
TEST(NumberPatterns, WriteAsSpecified) {
  struct { double value; const char* pattern; const char* text; } cases[] = {
      {0, "#", ""},
      {7.5, "#", "8"},
      {6.5, "#", "7"},  // half away from zero, unlike whole-number conversion
      {12345, "#", "12345"},
      {12.4, "##.", "12."},
      {3.14159, "####0.0###", "3.1416"},
      {3, "####0.0###", "3.0"},
      {0.25, "###.0", ".3"},
      {0.256, "###.00", ".26"},
      {-0.256, "###.00", "-.26"},
      {1234.5, "0.00", "1234.50"},
      {-2.5, "0", "-3"},
      {1.005, "0.00", "1.01"},  // rounded on the 15-digit decimal form
      {0.004, "0.00", "0.00"},
      {1234567.891, "#,##0.0", "1,234,567.9"},
      {0.125, "0.0%", "12.5%"},
  };
  for (auto c : cases) EXPECT_EQ(rt::Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST(NumberPatterns, ValuesThatAreNotFiniteKeepTheirPlainText) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (const char* pattern : {"0.00", "#", "#,##0.0", "0.0%", "###.0", ""}) {
    EXPECT_EQ(rt::Format(inf, pattern), "Infinity") << pattern;
    EXPECT_EQ(rt::Format(-inf, pattern), "-Infinity") << pattern;
    EXPECT_EQ(rt::Format(nan, pattern), "NaN") << pattern;
  }
}

// At most 15 significant digits are written, so 1/3 ends after fifteen threes. Large magnitudes
// such as 1.5e20 switch to an exponent with an explicit sign.
TEST(NumberText, PlainAndSignedForms) {
  struct { double value; const char* text; } cases[] = {
      {0, "0"}, {1.5, "1.5"}, {-2, "-2"}, {0.1, "0.1"}, {1e-99, "1E-99"}, {-1e-99, "-1E-99"},
      {1e99, "1E+99"}, {123456789012345.0, "123456789012345"}, {1.5e20, "1.5E+20"},
      {1.0 / 3.0, "0.333333333333333"}, {0.0001, "0.0001"},
  };
  for (auto c : cases) EXPECT_EQ(rt::NumberText(c.value), c.text) << c.value;
  // Str keeps a place for the sign: a blank for zero and positive numbers, the minus for negative
  // ones.
  EXPECT_EQ(rt::Str(3), " 3");
  EXPECT_EQ(rt::Str(0), " 0");
  EXPECT_EQ(rt::Str(-3), "-3");
}

// Names fold only their ASCII letters, whatever the locale: bytes of other letters stay.
TEST(NameText, CaseAndBlanks) {
  EXPECT_EQ(rt::UpperCase("PenID_2 \xc3\xa9"), "PENID_2 \xc3\xa9");
  EXPECT_EQ(rt::LowerCase("{AB-Cd}"), "{ab-cd}");
  EXPECT_TRUE(rt::SameText("Content-Length", "content-LENGTH"));
  EXPECT_FALSE(rt::SameText("AnimalID", "AnimalIDs"));
  // These are the UTF-8 bytes of a small and a capital accented e; they count as different because
  // only ASCII letters fold.
  EXPECT_FALSE(rt::SameText("\xc3\xa9", "\xc3\x89"));
  EXPECT_EQ(rt::Trim(" \t Pen 7 \r\n"), "Pen 7");
  EXPECT_EQ(rt::Trim(" \t\r\n"), "");
}

TEST(NumberText, Parsing) {
  double v = -1;
  EXPECT_TRUE(rt::ParseNumber(" 12.5 ", v));
  EXPECT_EQ(v, 12.5);
  EXPECT_TRUE(rt::ParseNumber("-1E-3", v));
  EXPECT_EQ(v, -0.001);
  // The whole text must be a decimal number, apart from blanks around it. Hexadecimal and "inf",
  // which strtod would accept, are refused.
  for (const char* bad : {"", "abc", "12,5", "0x10", "inf", "1.5kg"}) EXPECT_FALSE(rt::ParseNumber(bad, v)) << bad;
  // Val is the lenient reader: it takes the number at the start and ignores what follows, skips
  // blanks even between digits ("1 000" is 1000), and gives 0 when there is no number.
  EXPECT_EQ(rt::Val("  42abc"), 42);
  EXPECT_EQ(rt::Val("1 000"), 1000);
  EXPECT_EQ(rt::Val("x"), 0);
}

// What the program writes and reads as numbers is the same under any locale the process has:
// a desk whose decimal sign is a comma, or whose thousands are grouped another way.
TEST(NumberText, TheProcessLocaleChangesNothing) {
  const rt::test::TestLocales locales;
  ASSERT_EQ(locales.failure(), "");
  // The C library looks in LOCPATH for locale data, so it has to be set before the first setlocale
  // below.
  if (!locales.path().empty()) ::setenv("LOCPATH", locales.path().c_str(), 1);
  // Runs on every way out of the test, including an ASSERT that returns early, so that later tests
  // in this process start in the "C" locale again.
  struct Restore {
    ~Restore() {
      std::setlocale(LC_ALL, "C");
      ::unsetenv("LOCPATH");
    }
  } restore;
  // Goes straight through snprintf, which follows the process locale, and so serves as the control
  // for the checks on rt functions.
  auto printed = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::string(text);
  };
  for (const std::string& name : rt::test::DeskLocales()) {
    SCOPED_TRACE(name);
    ASSERT_NE(std::setlocale(LC_ALL, name.c_str()), nullptr);
    const bool comma = *std::localeconv()->decimal_point == ',';
    // Without this proof that the locale is really in force, the checks after it could pass while
    // testing nothing.
    EXPECT_EQ(printed(1.5), comma ? "1,5" : "1.5") << "the C library follows the locale";
    EXPECT_EQ(rt::NumberText(304.4), "304.4");
    EXPECT_EQ(rt::NumberText(32), "32");
    EXPECT_EQ(rt::NumberText(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(rt::NumberText(1.5e20), "1.5E+20");
    EXPECT_EQ(rt::Str(101), " 101");
    EXPECT_EQ(rt::Format(1234567.891, "#,##0.0"), "1,234,567.9");
    EXPECT_EQ(rt::Format(6.666666666666667, "0.00"), "6.67");
    EXPECT_EQ(rt::ScientificText(6.666666666666667, 14), "6.66666666666667e+00");
    EXPECT_EQ(rt::GeneralText(45366.5, 17), "45366.5");
    double v = 0;
    EXPECT_TRUE(rt::ParseNumber("1.50", v));
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(rt::ParseNumber("1,50", v));
    EXPECT_EQ(rt::Val("2.55 Mcal"), 2.55);
    char* end = nullptr;
    const char* text = "0.09,5";
    // Reading stops at the comma, which is no decimal sign here even where the locale says so; the
    // end pointer is left on it, four characters in.
    EXPECT_EQ(rt::ReadDouble(text, &end), 0.09);
    EXPECT_EQ(end, text + 4);
    {
      // An outside library that prints with printf writes a point inside the scope alone.
      const rt::CNumbersScope numbers;
      EXPECT_EQ(printed(304.4), "304.4");
    }
    // Leaving the scope must bring the desk's own locale back.
    EXPECT_EQ(printed(1.5), comma ? "1,5" : "1.5");
  }
}

TEST(Values, AnyType) {
  rt::Variant empty, number(2.5), text("7");
  EXPECT_TRUE(empty.isEmpty());
  // An empty variant reads as zero instead of raising, unlike text that is no number, which raises
  // 13.
  EXPECT_EQ(empty.toDouble(), 0);
  EXPECT_EQ(empty.toText(), "");
  EXPECT_EQ(number.toText(), "2.5");
  EXPECT_EQ(text.toDouble(), 7);
  EXPECT_EQ(ErrorOf([] { rt::Variant("seven").toDouble(); }), 13);
}

TEST(Errors, CarryNumberDescriptionAndSource) {
  try {
    rt::Raise(1000, "MatrixLib - Add", "Matrices differ in size");
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), 1000);
    EXPECT_EQ(e.source(), "MatrixLib - Add");
    EXPECT_EQ(e.description(), "Matrices differ in size");
  }
  // An error made from its number alone takes the standard description for that number.
  EXPECT_EQ(rt::Error(11).description(), "Division by zero");
  EXPECT_EQ(rt::Error(9).description(), "Subscript out of range");
}

TEST(MessageSink, DeliversTextsToTheInstalledHandler) {
  std::string seen;
  auto previous = rt::SetMessageHandler([&](const std::string& t, rt::MessageIcon) { seen = t; });
  rt::ShowMessage("hello", rt::MessageIcon::Critical);
  // Put back before the test ends, because the handler writes to the local `seen` by reference and
  // would otherwise dangle.
  rt::SetMessageHandler(previous);
  EXPECT_EQ(seen, "hello");
}

struct Thing : rt::Object {
  int value = 4;
};

TEST(Registry, CreatesByIdentifierAndKeepsMemberOrder) {
  auto& r = rt::Registry::instance();
  // Registered in capitals with braces but created below in small letters without them: both
  // spellings must lead to the same class.
  r.registerClass("{AAAAAAAA-0000-0000-0000-000000000001}", "Thing", [] { return std::make_shared<Thing>(); });
  r.registerInterface("aaaaaaaa-0000-0000-0000-000000000002", {"_Thing", {"First", "Second"}});
  r.aliasInterface("aaaaaaaa-0000-0000-0000-000000000003", "aaaaaaaa-0000-0000-0000-000000000002");
  EXPECT_EQ(rt::CreateObject<Thing>("aaaaaaaa-0000-0000-0000-000000000001")->value, 4);
  // Looked up through the alias, and in the other letter case; "Second" is members[1], hence
  // position 2.
  EXPECT_EQ(r.memberPosition("AAAAAAAA-0000-0000-0000-000000000003", "Second"), 2);
  EXPECT_EQ(r.memberPosition("aaaaaaaa-0000-0000-0000-000000000002", "Third"), 0);
  EXPECT_EQ(ErrorOf([] { rt::Registry::instance().create("no-such-class"); }), 429);
}

}  // namespace

#include "platform/runtime/DateTime.h"

namespace {
TEST(DateTime, SerialDaysFrom1899) {
  EXPECT_EQ(rt::DateTime::FromParts(1899, 12, 30).serial(), 0.0);
  EXPECT_EQ(rt::DateTime::FromParts(2000, 1, 1).serial(), 36526.0);
  // A leap day with a time: 13:45:30 is second 49530, a share of the day with no exact binary
  // form, so the parts must still come back as whole seconds.
  auto t = rt::DateTime::FromParts(2024, 2, 29, 13, 45, 30);
  EXPECT_EQ(t.year(), 2024);
  EXPECT_EQ(t.month(), 2);
  EXPECT_EQ(t.day(), 29);
  EXPECT_EQ(t.secondsOfDay(), 13 * 3600 + 45 * 60 + 30);
}

// Any value converts without undefined behaviour; only the years 100 to 9999 are dates of the program.
TEST(DateTime, ValuesBeyondTheCalendarConvertAndAreToldApart) {
  const double inf = std::numeric_limits<double>::infinity();
  // The day number is the serial rounded down, so -657434.5 gives -657435. Beyond 32 bits it stops
  // at the nearest limit, and NaN gives 0. The valid years run from -657434 (1 January 100) up to,
  // but not including, 2958466.
  const struct {
    double serial;
    bool inYears;
    int32_t day;
  } cases[] = {
      {-657434, true, -657434},  {-657434.5, false, -657435}, {2958465.99, true, 2958465}, {2958466, false, 2958466},
      {1e300, false, INT32_MAX}, {-1e300, false, INT32_MIN},  {inf, false, INT32_MAX},     {-inf, false, INT32_MIN},
      {std::nan(""), false, 0},  {2147483648.5, false, INT32_MAX}, {-2147483648.5, false, INT32_MIN},
  };
  for (const auto& c : cases) {
    const rt::DateTime d(c.serial);
    EXPECT_EQ(d.inProgramYears(), c.inYears) << c.serial;
    EXPECT_EQ(d.dayNumber(), c.day) << c.serial;
    // Defined for any value: a year of the day number, a month and a day of the calendar.
    EXPECT_TRUE(d.month() >= 1 && d.month() <= 12 && d.day() >= 1 && d.day() <= 31) << c.serial;
    EXPECT_TRUE(d.secondsOfDay() >= 0 && d.secondsOfDay() < 86400) << c.serial;
  }
  // The day number is held at 2147483647; divided by 365.2425 days a year that is about 5879610
  // years after the end of 1899.
  EXPECT_EQ(rt::DateTime(1e300).year(), 5881510);
  EXPECT_EQ(rt::DateTime(-657434).year(), 100);
  EXPECT_EQ(rt::DateTime(2958465.5).year(), 9999);
  EXPECT_EQ(rt::DateTime(2958465.5).secondsOfDay(), 43200);
}

TEST(DateTime, TypedDatesReadAndWritten) {
  const struct {
    const char* typed;
    double serial;  // -1: refused
  } cases[] = {
      {"Mar/01/2024", 45352},
      {"mar/1/2024", 45352},
      {"March/01/2024", 45352},
      {" 3/1/2024 ", 45352},
      {"03/01/2024", 45352},
      {"2024-03-01", 45352},
      {"Mar/01/2024 12:00", 45352.5},
      {"2024-03-01 06:00:00", 45352.25},
      {"Feb/29/2024", 45351},
      {"Feb/30/2024", -1},
      {"Feb/29/2023", -1},
      {"Mar/32/2024", -1},
      {"13/01/2024", -1},
      {"Mrz/01/2024", -1},
      {"Mar/01/24", -1},
      {"3/1/24", -1},
      {"Mar-01-2024", -1},
      {"2024/03/01", -1},
      {"Mar/01/2024 25:00", -1},
      {"Mar/01/2024x", -1},
      {"45352", -1},
      {"", -1},
  };
  for (const auto& c : cases) {
    // Starts at the refusal value, so a refused text must also leave the caller's variable at -1.
    double serial = -1;
    EXPECT_EQ(rt::ParseDateText(c.typed, serial), c.serial >= 0) << c.typed;
    EXPECT_EQ(serial, c.serial) << c.typed;
  }
  EXPECT_EQ(rt::DateText(45352), "Mar/01/2024");
  // A time is written only when there is one: 0.25 of a day is 06:00, plus 15 seconds, while the
  // whole number above gives the date alone.
  EXPECT_EQ(rt::DateText(45352.25 + 15.0 / 86400), "Mar/01/2024 06:00:15");
  EXPECT_EQ(rt::DateText(1e300), "1E+300") << "no date: its number";
}
}  // namespace

namespace {
TEST(BoundedArray, BooleansHandOutReferences) {
  rt::Array<bool> flags(0, 10);
  flags(3) = true;
  const auto& view = flags;
  EXPECT_TRUE(view(3));
  EXPECT_FALSE(view(4));
  // Binding to a plain bool& compiles only if the elements are real bools; the packed
  // std::vector<bool> hands out proxy objects instead.
  bool& cell = flags(4);
  cell = true;
  EXPECT_TRUE(flags(4));
}
}  // namespace
