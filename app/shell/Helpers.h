// Number and text helpers of the module layer: numbers into the fixed-width columns of every
// report, table and grid, input texts into numbers, and file paths shortened and taken apart
// for captions and labels. No state.
//
// Numbers are written with a point and read with a point first, in reports, grids and files
// alike, so that whatever the program writes it reads back the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Variant.h"

namespace ruvx {

// Alignment codes.
inline constexpr int16_t kAlignLeft = 1;
inline constexpr int16_t kAlignCentre = 2;
inline constexpr int16_t kAlignRight = 3;

// A number as a field of exactly `width` characters with `decimals` decimals ("n/a" when it
// does not fit). An align of 0 becomes right (3), in the caller's variable too. A width below
// decimals + 2 for a value below 1 raises 5.
std::string FormatFixedWidth(const rt::Variant& value, int32_t width, int32_t decimals, int16_t& align);

// A text placed in a field of `width`: longer texts are cut to `width`; left and right
// alignment drop the text's leading blanks. An align other than 1, 2 or 3 becomes 1, in the
// caller's variable too (not looked at when the text is cut or empty).
std::string PadAlign(const std::string& text, int32_t width, int16_t& align);

// An input box's or grid cell's text as a number: empty or unreadable text is 0. The text is
// read with a point, whatever the user's locale, so that it means the same on every desk: the
// program's own form first, then with the C locale's groups of thousands ("1,200" is 1200;
// "1,5" is no number).
double ToDouble(const std::string& text);
// ToDouble's reading, telling whether the text held a number at all: false, with `number` 0,
// for the empty text and for one that reads as no finite number.
bool ReadNumber(const std::string& text, double& number);
// True when ToDouble reads the text as a number rather than taking it for 0.
bool ReadsAsNumber(const std::string& text);

// "Yes" for True, any number but 0, or a text holding "TRUE" in any case or a number but 0;
// "No" otherwise.
std::string YesNo(const rt::Variant& value);

// a when a > b, else b; a value that is no number raises 13.
double MaxOf(const rt::Variant& a, const rt::Variant& b);

// The ceiling of x as a 32-bit integer; beyond the 32-bit range raises 6.
int32_t CeilingInt(double x);

// Upper case for the first character and every character after a "/", "\" or blank; lower
// case for the rest.
std::string ProperCasePath(const std::string& text);

// A path for a caption or label in at most maxLen characters, letter case and all as it is:
// a longer path loses whole folders, which "..." stands for, from the second on
// ("/home/.../feedlot/pen.rvx") and the first last ("/.../pen.rvx"). The file name is never
// cut, so the result may be longer than maxLen; a path with no folder to leave out stands whole.
std::string ShortenPath(const std::string& path, int32_t maxLen);

// Everything up to the last "/" or "\", with it; a path without one gives itself + "/".
std::string FolderOfPath(const std::string& path);

// The text after the last "/" or "\"; "" when the path holds neither.
std::string FileNameOfPath(const std::string& path);

// A notice of lines of one kind: `heading`, then each of `lines` on a line of its own, then, when
// `untold` more were not put in it, how many and that `log` names them all.
std::string NoticeOfLines(const std::string& heading, const std::vector<std::string>& lines, size_t untold,
                          const std::string& log);

}  // namespace ruvx
