#include <gtest/gtest.h>

#include <functional>

#include "app/shell/Helpers.h"
#include "platform/runtime/Error.h"

namespace {

using ruvx::FormatFixedWidth;
using ruvx::PadAlign;

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

TEST(FormatFixedWidth, FieldsOfExactWidth) {
  struct Case {
    rt::Variant value;
    int32_t width, decimals;
    int16_t align, alignAfter;
    const char* expected;
  } cases[] = {
      {12.3456, 10, 2, 0, 3, "     12.35"},
      {1234567.891, 8, 2, 3, 3, "     n/a"},
      {1234567.891, 2, 2, 3, 3, "n/"},
      {0.0, 10, 0, 3, 3, "          "},
      {0.0, 10, 2, 3, 3, "      0.00"},
      {0.5, 10, 2, 1, 1, "0.50      "},
      {-3.14159, 8, 3, 2, 2, " -3.142 "},
      {42.0, 6, 0, 0, 3, "    42"},
      {1234.0, 3, 0, 3, 3, "n/a"},
      {"12.5", 6, 1, 3, 3, "  12.5"},           // a numeric text is a number
      {"Pen", 6, 1, 1, 1, "Pen   "},            // other text stands as itself
      {rt::Variant(), 4, 1, 3, 3, "    "},      // empty gives blanks
      {-0.5, 4, 2, 3, 3, "-0.5"},               // "-0.50" is longer than "-.50": cut
      {".", 3, 1, 3, 3, "0.0"},
      {".", 2, 1, 3, 3, ".0"},
  };
  for (const auto& c : cases) {
    int16_t align = c.align;
    EXPECT_EQ(FormatFixedWidth(c.value, c.width, c.decimals, align), c.expected)
        << c.value.toText() << " width " << c.width << " decimals " << c.decimals;
    EXPECT_EQ(align, c.alignAfter) << c.value.toText();
  }
  // A width that cannot hold "0." and the decimals of a value below 1 is an invalid call.
  int16_t align = 3;
  EXPECT_EQ(ErrorOf([&] { FormatFixedWidth(0.5, 3, 2, align); }), rt::kInvalidCall);
}

TEST(PadAlign, PlacesTheTextInItsField) {
  struct Case {
    const char* text;
    int32_t width;
    int16_t align, alignAfter;
    const char* expected;
  } cases[] = {
      {"ab", 7, 2, 2, "  ab   "},
      {"ab", 7, 9, 1, "ab     "},
      {"", 7, 9, 9, ""},               // empty: align not looked at
      {"abcdef", 3, 9, 9, "abc"},      // too long: cut, align not looked at
      {"  ab", 6, 1, 1, "ab  "},       // leading blanks dropped, blanks counted untrimmed
      {"  ab", 6, 3, 3, "  ab"},
      {"ab", 5, 3, 3, "   ab"},
  };
  for (const auto& c : cases) {
    int16_t align = c.align;
    EXPECT_EQ(PadAlign(c.text, c.width, align), c.expected) << '"' << c.text << "\" align " << c.align;
    EXPECT_EQ(align, c.alignAfter) << c.text;
  }
}

TEST(NumberHelpers, ToDoubleYesNoMaxOfCeilingInt) {
  EXPECT_EQ(ruvx::ToDouble(""), 0);
  EXPECT_EQ(ruvx::ToDouble("no number"), 0);
  EXPECT_EQ(ruvx::ToDouble(" 12.5 "), 12.5);
  EXPECT_EQ(ruvx::ToDouble("-1.5E2"), -150);
  EXPECT_EQ(ruvx::ToDouble("12abc"), 0);
  // What ToDouble takes for 0 without reading a number is told apart.
  for (const char* text : {" 12.5 ", "-1.5E2", "0"}) EXPECT_TRUE(ruvx::ReadsAsNumber(text)) << text;
  for (const char* text : {"", "  ", "two", "12abc", "inf"}) EXPECT_FALSE(ruvx::ReadsAsNumber(text)) << text;

  EXPECT_EQ(ruvx::YesNo(-1.0), "Yes");
  EXPECT_EQ(ruvx::YesNo(1.0), "Yes");
  EXPECT_EQ(ruvx::YesNo(2.0), "Yes");  // a grey check box
  EXPECT_EQ(ruvx::YesNo(0.0), "No");
  EXPECT_EQ(ruvx::YesNo("#TRUE#"), "Yes");
  EXPECT_EQ(ruvx::YesNo("true"), "Yes");
  EXPECT_EQ(ruvx::YesNo("False"), "No");
  EXPECT_EQ(ruvx::YesNo(rt::Variant()), "No");

  EXPECT_EQ(ruvx::MaxOf(3.0, 2.0), 3);
  EXPECT_EQ(ruvx::MaxOf(2.0, 3.0), 3);
  EXPECT_EQ(ruvx::MaxOf("4", 3.0), 4);
  EXPECT_EQ(ErrorOf([] { ruvx::MaxOf("heavy", 3.0); }), rt::kTypeMismatch);

  struct Case { double x; int32_t expected; } ceilings[] = {{2, 2}, {2.1, 3}, {-2.5, -2}, {-2, -2}, {0.0001, 1}};
  for (auto c : ceilings) EXPECT_EQ(ruvx::CeilingInt(c.x), c.expected) << c.x;
  EXPECT_EQ(ErrorOf([] { ruvx::CeilingInt(3e9); }), rt::kOverflow);
}

TEST(PathHelpers, ShortenAndTakeApart) {
  EXPECT_EQ(ruvx::ProperCasePath("/home/ANA/my notes/a.TXT"), "/Home/Ana/My Notes/A.txt");
  EXPECT_EQ(ruvx::ProperCasePath("c:\\data\\FILE.rvx"), "C:\\Data\\File.rvx");
  EXPECT_EQ(ruvx::ProperCasePath(""), "");

  // Shown as it is, shortened only by leaving out whole folders: on a file system that tells
  // letter cases apart a path in other letters names another file.
  const std::string forty = "/home/ana/Documents/KELO/feedlot/LongPen.rvx";
  struct Case {
    std::string path;
    int32_t maxLen;
    std::string shown;
  } cases[] = {
      {forty, 44, forty},
      {forty, 43, "/home/.../KELO/feedlot/LongPen.rvx"},
      {forty, 33, "/home/.../feedlot/LongPen.rvx"},
      {forty, 30, "/home/.../feedlot/LongPen.rvx"},
      {forty, 20, "/.../LongPen.rvx"},  // the first folder goes last; the file name is never cut
      {forty, 0, "/.../LongPen.rvx"},
      {"/tmp/H4/Clone/build/samples/SampleFeedlot.mdb", 50, "/tmp/H4/Clone/build/samples/SampleFeedlot.mdb"},
      {"/tmp/H4/Clone/build/samples/SampleFeedlot.mdb", 35, "/tmp/.../samples/SampleFeedlot.mdb"},
      {"C:\\Data\\KELO\\RUVX Files\\Pen.RVX", 25, "C:\\...\\RUVX Files\\Pen.RVX"},
      {"/" + std::string(30, 'a') + "/Pen.rvx", 20, "/.../Pen.rvx"},  // the first folder too long to keep
      {"/Pen.rvx", 3, "/Pen.rvx"},        // no folder to leave out
      {"abcdefghij", 5, "abcdefghij"},
      {"/home/ana/x.rvx", 15, "/home/ana/x.rvx"},
      {"/home/ana/x.rvx", 14, "/.../x.rvx"},  // leaving out "ana" alone saves nothing
  };
  for (const Case& c : cases) EXPECT_EQ(ruvx::ShortenPath(c.path, c.maxLen), c.shown) << c.path << " " << c.maxLen;

  EXPECT_EQ(ruvx::FolderOfPath("/data/pen.rvx"), "/data/");
  EXPECT_EQ(ruvx::FolderOfPath("C:\\data\\pen.rvx"), "C:\\data\\");
  EXPECT_EQ(ruvx::FolderOfPath("pen.rvx"), "pen.rvx/");
  EXPECT_EQ(ruvx::FolderOfPath(""), "/");
  EXPECT_EQ(ruvx::FileNameOfPath("/data/pen.rvx"), "pen.rvx");
  EXPECT_EQ(ruvx::FileNameOfPath("C:\\data\\pen.rvx"), "pen.rvx");
  EXPECT_EQ(ruvx::FileNameOfPath("pen.rvx"), "");
  EXPECT_EQ(ruvx::FileNameOfPath(""), "");
}

}  // namespace
