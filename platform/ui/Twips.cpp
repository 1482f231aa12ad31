#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ui {

namespace {
double DpiX() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchX() : 96.0;
}
double DpiY() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}
}  // namespace

int TwipsToPixels(double twips, double dotsPerInch) {
  return static_cast<int>(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

int PixelsToTwips(double pixels, double dotsPerInch) {
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dotsPerInch));
}

int TwipsToPixelsX(double twips) { return TwipsToPixels(twips, DpiX()); }
int TwipsToPixelsY(double twips) { return TwipsToPixels(twips, DpiY()); }
int PixelsToTwipsX(double pixels) { return PixelsToTwips(pixels, DpiX()); }
int PixelsToTwipsY(double pixels) { return PixelsToTwips(pixels, DpiY()); }

QSize TwipsToPixels(QSize twips) { return {TwipsToPixelsX(twips.width()), TwipsToPixelsY(twips.height())}; }

QSize ScreenSizeTwips() {
  QScreen* screen = QGuiApplication::primaryScreen();
  QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
  return {PixelsToTwipsX(pixels.width()), PixelsToTwipsY(pixels.height())};
}

void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

void CentreOnScreen(QWidget& window) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    window.move((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
  }
}

}  // namespace ui
