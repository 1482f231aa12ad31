/*
 * Draws the grading chart into a pixmap and shows it in a single tool window that stretches the
 * picture to fit. The constructor has the chart drawn once and hands it to a label; later size
 * changes only rescale that label. The shared pointer is a QPointer, which turns null when the
 * closed window deletes itself, so the next request builds a new window and picture. The marbling
 * names, grades and colours are tied together by row order and exact grade names.
 */
#include "app/shell/frmUSDA.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

QPointer<frmUSDA>& SharedPointer() {
  static QPointer<frmUSDA> shared;
  return shared;
}

// Grades by marbling degree (rows, most marbling first) and maturity A to E (columns).
constexpr const char* kMarbling[] = {"Abundant", "Moderately abundant", "Slightly abundant", "Moderate", "Modest",
                                     "Small", "Slight", "Traces", "Practically devoid"};
// Row r belongs to kMarbling[r], so both tables must keep the same order and length. For example,
// kGrades[5][2] is "Utility": small marbling at maturity C.
constexpr const char* kGrades[9][5] = {
    {"Prime", "Prime", "Commercial", "Commercial", "Commercial"},
    {"Prime", "Prime", "Commercial", "Commercial", "Commercial"},
    {"Prime", "Prime", "Commercial", "Commercial", "Utility"},
    {"Choice", "Choice", "Commercial", "Commercial", "Utility"},
    {"Choice", "Choice", "Commercial", "Utility", "Utility"},
    {"Choice", "Choice", "Utility", "Utility", "Cutter"},
    {"Select", "Standard", "Utility", "Utility", "Cutter"},
    {"Standard", "Standard", "Utility", "Cutter", "Cutter"},
    {"Standard", "Standard", "Utility", "Cutter", "Cutter"}};

// Compares the exact spelling. "Cutter" has no test of its own and takes the last colour, as would
// a misspelt grade.
QColor GradeColour(const QString& grade) {
  if (grade == "Prime") return QColor(178, 34, 52);
  if (grade == "Choice") return QColor(222, 110, 75);
  if (grade == "Select") return QColor(240, 190, 110);
  if (grade == "Standard") return QColor(245, 225, 170);
  if (grade == "Commercial") return QColor(150, 170, 200);
  if (grade == "Utility") return QColor(185, 200, 220);
  return QColor(215, 225, 235);
}

}  // namespace

frmUSDA& frmUSDA::Shared() {
  if (!SharedPointer()) SharedPointer() = new frmUSDA();
  return *SharedPointer();
}

bool frmUSDA::SharedExists() { return !SharedPointer().isNull(); }

QPixmap frmUSDA::ChartPicture() {
  // 600 by 827 has nearly the proportions of the label's designed 9000 by 12400 twips (both about
  // 0.726), so the picture is not distorted at that size.
  const int width = 600;
  const int height = 827;
  QPixmap picture(width, height);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QFont title("Arial", 16, QFont::Bold);
  p.setFont(title);
  p.drawText(QRect(0, 10, width, 40), Qt::AlignCenter, "USDA Grading System");
  p.setFont(QFont("Arial", 10, QFont::Bold));
  p.drawText(QRect(0, 50, width, 24), Qt::AlignCenter, "Quality grade by marbling and maturity");

  const int left = 150;
  const int top = 110;
  const int columnWidth = (width - left - 20) / 5;
  const int rowHeight = 44;
  p.setFont(QFont("Arial", 9, QFont::Bold));
  const char* maturity[] = {"A", "B", "C", "D", "E"};
  p.drawText(QRect(left, top - 34, columnWidth * 5, 16), Qt::AlignCenter, "Maturity (youngest to oldest)");
  for (int c = 0; c < 5; ++c)
    p.drawText(QRect(left + c * columnWidth, top - 18, columnWidth, 16), Qt::AlignCenter, maturity[c]);
  p.setFont(QFont("Arial", 8));
  for (int r = 0; r < 9; ++r) {
    const int y = top + r * rowHeight;
    p.setPen(Qt::black);
    p.drawText(QRect(10, y, left - 16, rowHeight), Qt::AlignVCenter | Qt::AlignRight | Qt::TextWordWrap, kMarbling[r]);
    for (int c = 0; c < 5; ++c) {
      const QRect cell(left + c * columnWidth, y, columnWidth, rowHeight);
      // Fill, border and text go in this order because each paints over the one before; the pen
      // returns to black so that the grade is not written in the border's grey.
      p.fillRect(cell, GradeColour(kGrades[r][c]));
      p.setPen(QColor(90, 90, 90));
      p.drawRect(cell);
      p.setPen(Qt::black);
      p.drawText(cell, Qt::AlignCenter, kGrades[r][c]);
    }
  }

  // The table ends at 110 + 9 x 44 = 506, so y is 546 here; the six lines below start at 576 and
  // end at 706, inside the 827 pixels.
  int y = top + 9 * rowHeight + 40;
  p.setFont(QFont("Arial", 10, QFont::Bold));
  p.drawText(QRect(0, y, width, 24), Qt::AlignCenter, "Yield grade");
  y += 30;
  p.setFont(QFont("Arial", 9));
  const char* lines[] = {
      "YG = 2.50 + 2.50 x fat thickness over the ribeye (in)",
      "          + 0.20 x kidney, pelvic and heart fat (%)",
      "          + 0.0038 x hot carcass weight (lb)",
      "          - 0.32 x ribeye area (sq in)",
      "",
      "Yield grade 1: highest cutability ... yield grade 5: lowest cutability"};
  for (const char* line : lines) {
    p.drawText(QRect(60, y, width - 80, 20), Qt::AlignVCenter | Qt::AlignLeft, line);
    y += 22;
  }
  return picture;
}

frmUSDA::frmUSDA(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("frmUSDA");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle("USDA Grading System");
  // resizeEvent uses Image1 without a null check, so the label must exist before the window gets
  // its first size.
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setScaledContents(true);
  Image1->setPixmap(ChartPicture());
  Image1->setGeometry(ui::TwipsToPixelsX(100), ui::TwipsToPixelsY(100), ui::TwipsToPixelsX(9000),
                      ui::TwipsToPixelsY(12400));
  resize(ui::TwipsToPixelsX(9150), ui::TwipsToPixelsY(12555));
  // The chart is taller than many screens: the window shrinks into view, the picture with it.
  ui::KeepOnScreen(*this);
}

void frmUSDA::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The designed sizes are outer sizes; a window too small for the picture leaves it as it is.
  const int height = ui::PixelsToTwipsY(frameGeometry().height()) - 550;
  // The amounts taken off leave room for frame, title bar and margins: an outer size of 5000 by
  // 6000 twips gives a picture of 4730 by 5450.
  const int width = ui::PixelsToTwipsX(frameGeometry().width()) - 270;
  if (height < 0 || width < 0) return;
  Image1->resize(ui::TwipsToPixelsX(width), ui::TwipsToPixelsY(height));
}

}  // namespace ruvx
