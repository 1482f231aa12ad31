#include "platform/ui/Printer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTextOption>
#include <memory>

#include "platform/runtime/Error.h"
#include "platform/runtime/SafeFile.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WriteRefusal.h"

namespace ui {

namespace {
constexpr int kPrinterError = 482;
constexpr char kSource[] = "Printer";
constexpr char kPdfTitle[] = "Print to File (PDF)";

std::unique_ptr<QPrinter>& PrinterSlot() {
  static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return printer;
}

// The job left open by a PrintText that did not end it.
std::unique_ptr<QPainter>& OpenJob() {
  static std::unique_ptr<QPainter> job;
  return job;
}

// Where the last line of the open job ended on its page.
qreal& JobLineTop() {
  static qreal top = 0;
  return top;
}

// True while the open job goes into a PDF file asked for because there was no printer; the
// printer forgets the file when the job ends, so that the next job asks again.
bool& IntoOfferedFile() {
  static bool offered = false;
  return offered;
}

// The file a job into a file (a PDF) is written to: a scratch file beside the file the printer
// names, renamed over it when the job has ended whole, as every file the program writes. The
// printer names the scratch file while the job runs; it names the user's file again after it.
struct JobIntoFile {
  QString target;
  std::unique_ptr<rt::SafeFile> file;
};
JobIntoFile& FileOfJob() {
  static JobIntoFile job;
  return job;
}

// The printer names the user's file again, and what the job wrote goes unless it was committed.
void DropFileOfJob() {
  JobIntoFile& job = FileOfJob();
  if (!job.file) return;
  job.file.reset();
  PrinterSlot()->setOutputFileName(job.target);
  job.target.clear();
}

// True from a cancelled start of a job until EndPrintJob.
bool& CancelledJob() {
  static bool cancelled = false;
  return cancelled;
}

[[noreturn]] void RaiseCancelled() {
  CancelledJob() = true;
  rt::Raise(kPrintCancelled, kSource, "Cancel was selected.");
}

void ForgetOfferedFile() {
  if (!IntoOfferedFile()) return;
  IntoOfferedFile() = false;
  PrinterSlot()->setOutputFileName(QString());
}

// A printer whose job failed stays "active" and silently ignores every later job and setting
// until the process ends, so a fresh printer with the same settings takes its place.
void RenewPrinter() {
  std::unique_ptr<QPrinter>& slot = PrinterSlot();
  auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
  const QPrinter& old = *slot;
  if (old.outputFormat() == QPrinter::NativeFormat) {
    fresh->setOutputFormat(QPrinter::NativeFormat);
    fresh->setPrinterName(old.printerName());
  } else {
    fresh->setOutputFormat(old.outputFormat());
    fresh->setOutputFileName(old.outputFileName());
  }
  fresh->setPageLayout(old.pageLayout());
  fresh->setCopyCount(old.copyCount());
  fresh->setCollateCopies(old.collateCopies());
  fresh->setColorMode(old.colorMode());
  fresh->setDuplex(old.duplex());
  fresh->setPageOrder(old.pageOrder());
  fresh->setFullPage(old.fullPage());
  fresh->setDocName(old.docName());
  slot = std::move(fresh);
}

// Ends a job that failed: what it printed goes out as far as it can (into a file: nothing of it,
// the file stays as it was), the printer is renewed and the printer error is raised.
[[noreturn]] void Fail(const std::string& what) {
  OpenJob().reset();
  DropFileOfJob();
  RenewPrinter();
  ForgetOfferedFile();
  rt::Raise(kPrinterError, kSource, "Printer error: " + what);
}

// A printer with nowhere to print: a PDF printer without a file (what a system without printers
// gives), or a system printer when the system has none.
bool NowhereToPrint(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::NativeFormat) return QPrinterInfo::availablePrinters().isEmpty();
  return printer.outputFileName().isEmpty();
}

// Asks for the PDF file a job without a printer goes into; false when none was chosen.
bool OfferPdfFile(QPrinter& printer) {
  FileRequest request;
  request.kind = FileRequest::Kind::Save;
  request.title = kPdfTitle;
  request.filter = "All Files (*.*)|*.*|PDF Files (*.pdf)|*.pdf";
  request.filterIndex = 2;
  // No folder named: the dialog starts where the user's files are.
  QString path = FileDialog(request);
  if (path.isEmpty()) return false;
  // Qt writes the file by the name's bytes: a name the text cannot give back would be another file.
  if (!CarriedWhole(path)) {
    MsgBox(QString::fromStdString(NotCarriedWhole(path)), Buttons::OK, Icon::Critical, kPdfTitle);
    return false;
  }
  if (QFileInfo(path).suffix().isEmpty()) path += ".pdf";
  // A name no write may replace is refused in words before the question; the job then ends as
  // a cancelled one.
  if (RefuseToWrite(path)) return false;
  if (QFileInfo::exists(path) &&
      MsgBox(path + " already exists.\nDo you want to replace it?", Buttons::YesNo, Icon::Exclamation, kPdfTitle, 2) !=
          Answer::Yes)
    return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  IntoOfferedFile() = true;
  return true;
}

// A job into a file starts its scratch file beside it, which takes every check of a write
// (rt::SafeFile). A name no write may replace is refused in words and the job ends as a cancelled
// one, so that the later pages of a batch neither ask nor say it again; any other failure to make
// the file is the printer's error, in the file's words.
void StartFileOfJob(QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
  const QString target = printer.outputFileName();
  if (RefuseToWrite(target)) {
    ForgetOfferedFile();
    RaiseCancelled();
  }
  JobIntoFile& job = FileOfJob();
  try {
    job.file = std::make_unique<rt::SafeFile>(target.toStdString());
  } catch (const rt::Error& e) {
    Fail(e.description());
  }
  job.target = target;
  printer.setOutputFileName(QString::fromStdString(job.file->openedName()));
}

// The job has ended whole: its scratch file takes the user's file's name. A failure (a full
// disk, a file put at the name meanwhile) is the printer's error; the file stays as it was.
void CommitFileOfJob() {
  JobIntoFile& job = FileOfJob();
  if (!job.file) return;
  try {
    job.file->commit();
  } catch (const rt::Error& e) {
    Fail(e.description());
  }
  DropFileOfJob();
}
}  // namespace

QPrinter& ProgramPrinter() { return *PrinterSlot(); }

void PrintText(const QString& text, const QFont& font, bool endJob, bool samePage) {
  QPrinter& printer = ProgramPrinter();
  std::unique_ptr<QPainter>& job = OpenJob();
  qreal y = 0;
  if (job && samePage) {
    y = JobLineTop();
  } else if (job) {
    if (!printer.newPage()) Fail("no new page");
  } else {
    if (CancelledJob()) RaiseCancelled();
    if (NowhereToPrint(printer) && !OfferPdfFile(printer)) RaiseCancelled();
    StartFileOfJob(printer);
    job = std::make_unique<QPainter>();
    if (!job->begin(&printer)) Fail("the printer could not start the job");
  }
  QPainter& painter = *job;
  QFont printed(font, &printer);
  painter.setFont(printed);
  QFontMetricsF metrics(printed, &printer);
  const qreal width = printer.width();
  const qreal height = printer.height();
  const qreal lineHeight = metrics.lineSpacing();

  auto printLine = [&](const QString& line) {
    if (y > 0 && y + lineHeight > height) {
      if (!printer.newPage()) Fail("no new page");
      y = 0;
    }
    painter.drawText(QPointF(0, y + metrics.ascent()), line);
    y += lineHeight;
  };

  QString normalized = text;
  normalized.replace("\r\n", "\n");
  for (const QString& paragraph : normalized.split('\n')) {
    // A line holding only a form feed starts a new page.
    if (paragraph == QString(QChar('\f'))) {
      if (!printer.newPage()) Fail("no new page");
      y = 0;
      continue;
    }
    if (paragraph.isEmpty()) {
      printLine(QString());
      continue;
    }
    QTextLayout layout(paragraph, printed, &printer);
    // Lines break between words, and inside a word wider than the page (a long path), so that
    // nothing is drawn beyond the paper's edge.
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
      line.setLineWidth(width);
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
      QTextLine line = layout.lineAt(i);
      printLine(paragraph.mid(line.textStart(), line.textLength()));
    }
  }
  JobLineTop() = y;
  if (endJob) EndPrintJob();
}

void EndPrintJob() {
  CancelledJob() = false;
  std::unique_ptr<QPainter> job = std::move(OpenJob());
  if (!job) return;
  const bool finished = job->end();
  job.reset();
  if (!finished) Fail("the job could not be finished");
  CommitFileOfJob();
  ForgetOfferedFile();
}

}  // namespace ui
