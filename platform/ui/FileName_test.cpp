// A file's name carried between the text the program shows and the bytes the system takes.
#include "platform/ui/FileName.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/ErrorOf.h"

namespace {

TEST(FileName, TextAndBytesGiveEachOtherBackOrTheNameIsRefused) {
  const struct {
    const char* what;
    std::string bytes;
    bool whole;  // the text gives the bytes back
  } cases[] = {
      {"plain", "/home/u/Feedlot.mdb", true},
      {"letters beyond ASCII", "/home/u/B\xc3\xa9tail \xe6\x96\x87.mdb", true},
      {"bytes that are no text", "/home/u/bad\xff\xfe" "byte.mdb", false},
      {"a lone lead byte", "/home/u/\xc3.mdb", false},
      {"an encoded surrogate", "/home/u/\xed\xa0\x80.mdb", false},
      {"empty", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString shown = ui::FileNameText(c.bytes);
    EXPECT_EQ(ui::CarriedWhole(shown), c.whole);
    if (c.whole) {
      EXPECT_EQ(ui::FileNameBytes(shown), c.bytes);
      EXPECT_EQ(ui::FileNameText(c.bytes, ui::NameUse::Opened), shown);
    } else {
      EXPECT_TRUE(shown.contains(QChar(QChar::ReplacementCharacter)));
      const std::string refusal = rt::DescriptionOf([&] { ui::FileNameBytes(shown); });
      EXPECT_EQ(refusal, ui::NotCarriedWhole(shown));
      EXPECT_NE(refusal.find("nothing was read or written"), std::string::npos);
      EXPECT_EQ(rt::ErrorOf([&] { ui::FileNameText(c.bytes, ui::NameUse::Opened); }), rt::kPathFileAccess);
    }
  }
  // A name holding a NUL would name the file before it.
  EXPECT_EQ(rt::ErrorOf([] { ui::FileNameBytes(QString("a") + QChar(0) + "b"); }), rt::kPathFileAccess);
}

}  // namespace
