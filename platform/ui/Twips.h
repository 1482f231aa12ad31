// The twips measure of the window layouts: 1440 twips make an inch, and the screen's logical
// resolution turns them into pixels (15 twips a pixel at 96 dots per inch). Every window of the
// program converts its designed sizes and places here.
#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace ui {

inline constexpr double kTwipsPerInch = 1440.0;

// Conversions at a given resolution, rounded to whole units.
int TwipsToPixels(double twips, double dotsPerInch);
int PixelsToTwips(double pixels, double dotsPerInch);

// The same at the primary screen's logical resolution.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
int PixelsToTwipsX(double pixels);
int PixelsToTwipsY(double pixels);
QSize TwipsToPixels(QSize twips);

// The primary screen's size in twips.
QSize ScreenSizeTwips();

// Sets a control's place and size, given in twips as the window layouts give them.
void Place(QWidget* w, int left, int top, int width, int height);

// Places a top-level window in the middle of the primary screen.
void CentreOnScreen(QWidget& window);

}  // namespace ui
