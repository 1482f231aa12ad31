// The program's printer and plain-text printing.
#pragma once

#include <QFont>
#include <QString>

class QPrinter;

namespace ui {

// The one printer of the program: the system's default printer until the printer dialog
// chooses another. Tests point it at a PDF file. A job that fails leaves a fresh printer with
// the same settings in its place, so hold no reference to it across a print.
QPrinter& ProgramPrinter();

// Prints `text` in `font`: long lines wrap at the page's width (between words, and inside a word
// wider than the page), and a new page starts where the text reaches the bottom. With `endJob`
// the job ends and goes to the printer; without it the job stays open and the next PrintText
// continues it on a new page, so that several pages make one job. A printer that cannot start, take a new page or finish the job raises error
// 482 ("Printer error"). A line of the text holding only the form-feed character starts a new
// page.
// With `samePage` an open job is continued on its current page, under what it printed last.
// When the system has no printer at all and none was chosen, a job starts by asking for a PDF
// file to print into (the prompt service's save dialog); Cancel there, or No to replacing the
// chosen file, raises kPrintCancelled, which callers pass over without a word. Once a job was
// cancelled, every PrintText raises it again, without asking, until EndPrintJob: the later
// pages of a batch do not ask once more.
void PrintText(const QString& text, const QFont& font, bool endJob = true, bool samePage = false);

// The user cancelled the print (the number of a cancelled common dialog).
inline constexpr int kPrintCancelled = 32755;

// Ends the open print job, if there is one: its pages go to the printer. A cancelled job is
// forgotten.
void EndPrintJob();

}  // namespace ui
