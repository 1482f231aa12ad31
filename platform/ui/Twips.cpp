/*
 * Converts lengths between twips and pixels, and uses them to lay out controls and to centre
 * windows or keep them on the screen. The conversions by axis combine the primary screen's dots
 * per inch with a font scale, so a layout grows when the program's font is larger than the
 * designed one. Place adds a check of each control's own text on top of that scale.
 */
#include "platform/ui/Twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The designed dialog font at 96 dots per inch: the mean width of the 52 letters and the line
// height, in pixels.
constexpr double kDesignLetterWidth = 5.5;
constexpr double kDesignLineHeight = 13.0;
constexpr double kDesignDotsPerInch = 96.0;

double DpiX() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchX() : kDesignDotsPerInch;
}
double DpiY() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : kDesignDotsPerInch;
}

struct Scale {
  double x = 1;
  double y = 1;
};

Scale ScaleOf(const QFont& font) {
  // Font metrics need a running GUI application; without one the scale stays 1 by 1.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  const QFontMetricsF metrics(font);
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const double letter = metrics.horizontalAdvance(letters) / letters.size();
  // The designed size is first brought to the screen's resolution, so only the font's own excess
  // counts; the resolution itself is applied in TwipsToPixels. At 96 dots per inch a mean letter
  // of 6.6 pixels gives 6.6 / 5.5 = 1.2, while one of 5 pixels is held at 1, so a small font never
  // shrinks the layout.
  return {std::max(1.0, letter / (kDesignLetterWidth * DpiX() / kDesignDotsPerInch)),
          std::max(1.0, metrics.lineSpacing() / (kDesignLineHeight * DpiY() / kDesignDotsPerInch))};
}

// The program's font rarely changes; its scale is measured again only when it does.
const Scale& ProgramScale() {
  static QFont measured;
  static Scale scale;
  static bool known = false;
  // Returns before `known` is set, so a call made too early does not stop the real measurement
  // once the application exists.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    static const Scale none;
    return none;
  }
  const QFont font = QGuiApplication::font();
  // A default-constructed QFont can equal the program's font, so the comparison alone could skip
  // the first measurement; `known` forces it.
  if (!known || !(font == measured)) {
    measured = font;
    scale = ScaleOf(font);
    known = true;
  }
  return scale;
}

QRect AvailableArea() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

int TwipsToPixels(double twips, double dotsPerInch) {
  // Rounds to the nearest pixel, so a round trip is not exact: at 96 dots per inch 10000 twips
  // become 667 pixels, which come back as 10005 twips.
  return static_cast<int>(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

int PixelsToTwips(double pixels, double dotsPerInch) {
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dotsPerInch));
}

double FontScaleX(const QFont& font) { return ScaleOf(font).x; }
double FontScaleY(const QFont& font) { return ScaleOf(font).y; }
double FontScaleX() { return ProgramScale().x; }
double FontScaleY() { return ProgramScale().y; }

// With a font scale of 1.2 at 96 dots per inch, 1500 twips count as 1800 and give 120 pixels;
// PixelsToTwipsX divides by the same scale and returns 1500.
int TwipsToPixelsX(double twips) { return TwipsToPixels(twips * FontScaleX(), DpiX()); }
int TwipsToPixelsY(double twips) { return TwipsToPixels(twips * FontScaleY(), DpiY()); }
int PixelsToTwipsX(double pixels) { return PixelsToTwips(pixels / FontScaleX(), DpiX()); }
int PixelsToTwipsY(double pixels) { return PixelsToTwips(pixels / FontScaleY(), DpiY()); }

QSize TwipsToPixels(QSize twips) { return {TwipsToPixelsX(twips.width()), TwipsToPixelsY(twips.height())}; }

QSize ScreenSizeTwips() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // The full screen, including parts AvailableArea leaves out. A larger font scale makes it fewer
  // twips.
  QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
  return {PixelsToTwipsX(pixels.width()), PixelsToTwipsY(pixels.height())};
}

int TextBoxWidth(const QLineEdit& box, const QString& text) {
  QStyleOptionFrame option;
  option.initFrom(&box);
  // A trial rectangle: only the difference between its width and that of the contents is used, as
  // the room taken by frame and padding.
  option.rect = QRect(0, 0, 200, 30);
  option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
  const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
  const QMargins margins = box.textMargins();
  // The box keeps two pixels either side of the text and one for the cursor.
  return QFontMetrics(box.font()).horizontalAdvance(text) + (option.rect.width() - contents.width()) +
         margins.left() + margins.right() + 5;
}

// The width in pixels that the control's text needs on one line, or 0 when it sets no demand: no
// text, a label that wraps, or another kind of control.
int TextWidthNeeded(const QWidget& control) {
  if (auto* label = qobject_cast<const QLabel*>(&control)) {
    if (label->wordWrap() || label->text().isEmpty()) return 0;
    return label->minimumSizeHint().width();
  }
  // Must come before the QAbstractButton case, which would also match a push button and use its
  // size hint.
  if (auto* button = qobject_cast<const QPushButton*>(&control)) {
    if (button->text().isEmpty()) return 0;
    // The style's size hint has a floor of its own; the text and the button's edges are what count.
    const QStyle* style = button->style();
    const QFontMetrics metrics(button->font());
    int width = metrics.size(Qt::TextShowMnemonic, button->text()).width() +
                2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                     style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
    if (!button->icon().isNull()) width += button->iconSize().width() + 4;
    return width;
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(&control))
    return button->text().isEmpty() ? 0 : button->sizeHint().width();
  if (auto* box = qobject_cast<const QGroupBox*>(&control))
    return box->title().isEmpty() ? 0 : box->minimumSizeHint().width();
  if (auto* edit = qobject_cast<const QLineEdit*>(&control))
    return edit->text().isEmpty() ? 0 : TextBoxWidth(*edit, edit->text());
  return 0;
}

void Place(QWidget* w, int left, int top, int width, int height) {
  QRect place(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
  const int needed = TextWidthNeeded(*w);
  if (needed > place.width()) {
    int room = needed;
    if (const QWidget* parent = w->parentWidget(); parent && !w->isWindow())
      room = std::max(place.width(), std::min(needed, parent->width() - place.left()));
    place.setWidth(room);
  }
  w->setGeometry(place);
}

void CentreOnScreen(QWidget& window) {
  const QRect area = AvailableArea();
  const QSize screen = ScreenSizeTwips();
  // On a 1920 pixel screen at 96 dots per inch and scale 1, a 400 pixel window gives (28800 -
  // 6000) / 2 = 11400 twips, or 760 pixels.
  const int left = TwipsToPixelsX((screen.width() - PixelsToTwipsX(window.width())) / 2);
  const int top = TwipsToPixelsY((screen.height() - PixelsToTwipsY(window.height())) / 2);
  // A window larger than the screen would get a negative position; this keeps its top left corner
  // in the available area.
  window.move(std::max(left, area.left()), std::max(top, area.top()));
}

void KeepOnScreen(QWidget& window) {
  const QRect area = AvailableArea();
  // The window system's frame around the window; before the window first shows it is not known,
  // and a title bar and thin edges are allowed for.
  QSize frame = window.frameGeometry().size() - window.size();
  if (frame.isNull() && !window.isVisible()) {
    const int edge = 4;
    frame = QSize(2 * edge, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + 2 * edge);
  }
  // Sizes set by resize exclude the frame, so the frame is taken off the available area first.
  // Only a dimension that is too large shrinks, and not below the window's minimum.
  const QSize room = area.size() - frame;
  if (window.width() > room.width() || window.height() > room.height())
    window.resize(window.width() > room.width() ? std::max(room.width(), window.minimumWidth()) : window.width(),
                  window.height() > room.height() ? std::max(room.height(), window.minimumHeight()) : window.height());
  // Read after the resize, since the position depends on the new size.
  const QRect outer = window.frameGeometry();
  // QRect::right() is left + width - 1, hence the + 1: an area 1920 wide from 0 lets a 400 wide
  // window start at 1520 at most. The inner max keeps the upper bound from falling below the
  // lower, which std::clamp requires, and sets a window still too wide at the left edge.
  const int left = std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
  const int top = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
  if (left != outer.left() || top != outer.top()) window.move(left, top);
}

}  // namespace ui
