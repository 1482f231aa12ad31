// Numbers mean the same on every desk. The window toolkit sets the C library to the user's
// locale when the application object is made (setlocale(LC_ALL, "")); from then on printf and
// strtod, the program's and the outside libraries' (the workbook writer and reader), would write
// and read numbers with the user's decimal sign and groups: "304,4" in a workbook, "1.50" read
// as 1. The program's own conversions never look at a locale (platform/runtime/Format.h); this
// puts the C library's numbers and the toolkit's default locale back to the C locale's as well,
// so that any conversion made elsewhere comes out the same on every desk. Letters, messages and
// the language of the few translated texts stay the user's.
#pragma once

namespace ui {

// Called once the application object exists (Application does it), and by test programs.
void UseCNumbers();

}  // namespace ui
