#include "platform/ui/Printer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <memory>

#include "platform/runtime/Error.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"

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

// Ends a job that failed: what it printed goes out as far as it can, the printer is renewed
// and the printer error is raised.
[[noreturn]] void Fail(const std::string& what) {
  OpenJob().reset();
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
  if (QFileInfo::exists(path) &&
      MsgBox(path + " already exists.\nDo you want to replace it?", Buttons::YesNo, Icon::Exclamation, kPdfTitle, 2) !=
          Answer::Yes)
    return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  IntoOfferedFile() = true;
  return true;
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
  ForgetOfferedFile();
}

}  // namespace ui
