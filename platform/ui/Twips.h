// The twips measure of the window layouts: 1440 twips make an inch, and the screen's logical
// resolution turns them into pixels (15 twips a pixel at 96 dots per inch). Every window of the
// program converts its designed sizes and places here.
//
// The layouts were designed for a small dialog font (letters 5.5 pixels wide on average, lines 13
// pixels high, at 96 dots per inch). The font the program actually shows is usually wider and
// taller, so the window measure grows with it: a design twip is the printer's twip times the
// font scale of its direction, never less than one. Captions and typical values then fit where
// they fitted in the design, and Place widens a control whose caption still does not.
#pragma once

#include <QPoint>
#include <QSize>

class QFont;
class QLineEdit;
class QString;
class QWidget;

namespace ui {

inline constexpr double kTwipsPerInch = 1440.0;

// Conversions at a given resolution, rounded to whole units; no font scale.
int TwipsToPixels(double twips, double dotsPerInch);
int PixelsToTwips(double pixels, double dotsPerInch);

// How much wider (X) and taller (Y) `font` is than the designed dialog font, at least 1.
double FontScaleX(const QFont& font);
double FontScaleY(const QFont& font);
// The same for the program's font.
double FontScaleX();
double FontScaleY();

// Window measure: at the primary screen's logical resolution, times the program's font scale.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
int PixelsToTwipsX(double pixels);
int PixelsToTwipsY(double pixels);
QSize TwipsToPixels(QSize twips);

// The primary screen's size in twips of the window measure.
QSize ScreenSizeTwips();

// The width a control needs to show its whole text (caption, or the text of a text box) in its
// own font, in pixels; 0 for a control without text of its own. Labels that wrap their words
// need no more than they have.
int TextWidthNeeded(const QWidget& control);

// The width a text box needs to show `text` whole in its font, frame and margins included.
int TextBoxWidth(const QLineEdit& box, const QString& text);

// Sets a control's place and size, given in twips as the window layouts give them. A control
// whose text needs more width than its design gives it is widened, as far as its parent's
// inner width allows.
void Place(QWidget* w, int left, int top, int width, int height);

// Places a top-level window in the middle of the primary screen's free area, by half the
// difference of the sizes in whole twips; a window larger than the area keeps its top left
// corner in view.
void CentreOnScreen(QWidget& window);

// Keeps a top-level window inside the primary screen's free area: a larger window is made
// smaller where its minimum size allows, then moved in.
void KeepOnScreen(QWidget& window);

}  // namespace ui
