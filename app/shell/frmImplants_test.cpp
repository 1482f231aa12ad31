/*
 * Checks the implant table twice: as text, line by line and by character position, and as shown in
 * the modal window. The window test queues a callback that inspects and closes the window while
 * ShowImplantStrategies is waiting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include "app/shell/frmImplants.h"
#include "app/shell/frmInfo.h"
#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

TEST(ImplantStrategies, TableText) {
  const QString text = ruvx::ImplantStrategyText();
  const QStringList lines = text.split("\r\n");
  ASSERT_GE(lines.size(), 33);
  EXPECT_EQ(lines[0], "The following changes in shrunk BW adjusted to 28% EBF (FSBW)");
  EXPECT_EQ(lines[1], "due to different implant strategies are recomended.");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], QString(63, '-'));
  EXPECT_EQ(lines[4], "Implant Strategies                                     STEERS");
  EXPECT_EQ(lines[5], QString(53, ' ') + QString(10, '-'));
  EXPECT_EQ(lines[6], QString(54, ' ') + "kg    lb");
  EXPECT_EQ(lines[8], "Compudose-ES, Revalor-IS                             13.7  30.2");
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[20], QString(55, ' ') + "HEIFERS  ");
  // Every figure row: kg in characters 54 to 57, lb in 60 to 63.
  const struct {
    int line;
    const char* kg;
    const char* lb;
  } rows[] = {{8, "13.7", "30.2"}, {12, "30.4", "67.0"}, {15, "35.3", "77.8"}, {18, "41.8", "92.1"},
              {25, "30.2", "66.6"}, {28, "38.8", "85.5"}};
  for (const auto& row : rows) {
    EXPECT_EQ(lines[row.line].size(), 63) << row.line;
    // mid() counts from 0, so position 53 is character 54.
    EXPECT_EQ(lines[row.line].mid(53, 4), row.kg) << row.line;
    EXPECT_EQ(lines[row.line].mid(59, 4), row.lb) << row.line;
  }
  EXPECT_EQ(lines[12], "No Implant/Revalor-S 35d                             30.4  67.0");
  EXPECT_EQ(lines[28], "Revalor-H/Revalor-H                                  38.8  85.5");
  EXPECT_EQ(lines[30], QString(63, '-'));
  EXPECT_EQ(lines.size(), 34);  // three citation lines, the last without a line break
  EXPECT_FALSE(text.endsWith("\r\n"));
}

TEST(ImplantStrategies, EachCallAModalWindowOfItsOwn) {
  ui::QtTestApp();
  std::vector<QString> texts;
  for (int call = 0; call < 2; ++call) {
    // Queued before the call, because ShowImplantStrategies returns only after this callback has
    // closed the window.
    QTimer::singleShot(0, [&] {
      auto* info = qobject_cast<ruvx::frmInfo*>(QApplication::activeModalWidget());
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->windowTitle(), "Info");
      EXPECT_EQ(info->Tag, "Info");
      // The table must not create or reuse the shared notes window.
      EXPECT_FALSE(ruvx::frmInfo::SharedExists());
      // 7500 - 115 = 7385 twips, with 30 either way to absorb rounding to whole pixels.
      EXPECT_NEAR(ui::PixelsToTwipsX(info->width()), 7500 - (5800 - 5685), 30);
      texts.push_back(info->Text());
      info->close();
    });
    ruvx::ShowImplantStrategies();
  }
  // Two entries prove that the callback got as far as reading the text in both calls.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_EQ(texts[0], ruvx::ImplantStrategyText().replace("\r\n", "\n"));
}

}  // namespace
