#include "platform/ui/Printer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <memory>

#include "platform/runtime/Error.h"

namespace ui {

namespace {
constexpr int kPrinterError = 482;
constexpr char kSource[] = "Printer";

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
}  // namespace

QPrinter& ProgramPrinter() {
  static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer;
}

void PrintText(const QString& text, const QFont& font, bool endJob, bool samePage) {
  QPrinter& printer = ProgramPrinter();
  std::unique_ptr<QPainter>& job = OpenJob();
  qreal y = 0;
  if (job && samePage) {
    y = JobLineTop();
  } else if (job) {
    if (!printer.newPage()) {
      job.reset();
      rt::Raise(kPrinterError, kSource, "Printer error: no new page");
    }
  } else {
    job = std::make_unique<QPainter>();
    if (!job->begin(&printer)) {
      job.reset();
      rt::Raise(kPrinterError, kSource, "Printer error: the printer could not start the job");
    }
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
      if (!printer.newPage()) {
        job.reset();
        rt::Raise(kPrinterError, kSource, "Printer error: no new page");
      }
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
      if (!printer.newPage()) {
        job.reset();
        rt::Raise(kPrinterError, kSource, "Printer error: no new page");
      }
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
  std::unique_ptr<QPainter> job = std::move(OpenJob());
  if (job && !job->end()) rt::Raise(kPrinterError, kSource, "Printer error: the job could not be finished");
}

}  // namespace ui
