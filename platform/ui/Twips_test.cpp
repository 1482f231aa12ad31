// The window measure grows with the font shown, and Place keeps captions whole.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

TEST(Twips, TheMeasureScalesWithTheFontAndNeverShrinks) {
  ui::QtTestApp();
  QFont small = QApplication::font();
  small.setPixelSize(6);
  EXPECT_EQ(ui::FontScaleX(small), 1.0);
  EXPECT_EQ(ui::FontScaleY(small), 1.0);
  QFont large = QApplication::font();
  large.setPixelSize(40);
  QFont larger = large;
  larger.setPixelSize(80);
  EXPECT_GT(ui::FontScaleX(large), 2.0);
  EXPECT_NEAR(ui::FontScaleX(larger) / ui::FontScaleX(large), 2.0, 0.1);
  EXPECT_NEAR(ui::FontScaleY(larger) / ui::FontScaleY(large), 2.0, 0.1);

  // The program's measure: an inch of twips is an inch of the screen times the font's scale,
  // and the conversions go both ways.
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
  EXPECT_EQ(ui::TwipsToPixelsX(1440), std::lround(dpi * ui::FontScaleX()));
  for (int twips : {15, 255, 1440, 12000}) {
    EXPECT_NEAR(ui::PixelsToTwipsX(ui::TwipsToPixelsX(twips)), twips, 15 * ui::FontScaleX()) << twips;
    EXPECT_NEAR(ui::PixelsToTwipsY(ui::TwipsToPixelsY(twips)), twips, 15 * ui::FontScaleY()) << twips;
  }
}

TEST(Twips, PlaceWidensACaptionThatDoesNotFitAsFarAsItsParentAllows) {
  ui::QtTestApp();
  QWidget frame;
  frame.resize(ui::TwipsToPixelsX(3000), ui::TwipsToPixelsY(1000));
  auto* fits = new QLabel("ID", &frame);
  ui::Place(fits, 120, 100, 1000, 255);
  EXPECT_EQ(fits->width(), ui::TwipsToPixelsX(1000));
  auto* wide = new QCheckBox("Export only the database fields?", &frame);
  ui::Place(wide, 120, 400, 600, 255);
  EXPECT_EQ(wide->width(), wide->sizeHint().width());
  EXPECT_EQ(wide->x(), ui::TwipsToPixelsX(120));
  auto* endless = new QCheckBox(QString(200, 'W'), &frame);
  ui::Place(endless, 120, 700, 600, 255);
  EXPECT_EQ(endless->geometry().right(), frame.width() - 1);  // no further than the frame
  // A text box is widened for the text it holds; a wrapping label keeps its designed width.
  auto* box = new QLineEdit("1168.43", &frame);
  ui::Place(box, 120, 100, 150, 315);
  EXPECT_GE(box->width(), QFontMetrics(box->font()).horizontalAdvance("1168.43"));
  auto* wrapped = new QLabel(QString(40, 'x').replace("xxxx", "xxx "), &frame);
  wrapped->setWordWrap(true);
  ui::Place(wrapped, 120, 100, 600, 800);
  EXPECT_EQ(wrapped->width(), ui::TwipsToPixelsX(600));
}

}  // namespace
