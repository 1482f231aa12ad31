// The program printer after failures, and printing on a system without a printer.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "platform/runtime/Error.h"
#include "platform/ui/Printer.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

// The text of a written PDF file, as poppler-utils' pdftotext reads it.
QString PdfText(const QString& pdf) {
  QProcess process;
  process.start("pdftotext", {pdf, "-"});
  EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext did not run: install poppler-utils";
  return QString::fromUtf8(process.readAllStandardOutput());
}

int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

const QFont kFont("Courier New", 10);

class ProgramPrinting : public ::testing::Test {
 protected:
  void SetUp() override { ui::QtTestApp(); }
  void TearDown() override {
    ui::EndPrintJob();
    // Back to what a system without printers gives: a PDF printer without a file.
    ui::ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
    ui::ProgramPrinter().setOutputFileName(QString());
  }
  QTemporaryDir dir_;
};

TEST_F(ProgramPrinting, AFailedJobLeavesThePrinterUsableWithItsSettings) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this system has a printer";
  ui::PromptScript script;
  ui::ProgramPrinter().setPageOrientation(QPageLayout::Landscape);
  // No printer and no file chosen: a cancel, which lasts until the job is ended, so that the
  // rest of a batch asks no more.
  script.choose("");
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_EQ(ErrorOf([] { ui::PrintText("GROWTH REPORT", kFont); }), ui::kPrintCancelled) << attempt;
  EXPECT_EQ(script.asked().size(), 1u);
  ui::EndPrintJob();
  // A file the printer cannot write: a printer error.
  script.choose(dir_.filePath("no-such-folder/report.pdf"));
  EXPECT_EQ(ErrorOf([] { ui::PrintText("GROWTH REPORT", kFont); }), 482);
  EXPECT_EQ(ui::ProgramPrinter().pageLayout().orientation(), QPageLayout::Landscape);
  // A PDF file chosen in the printer dialog afterwards takes every later job.
  for (const char* name : {"first.pdf", "second.pdf"}) {
    ui::ProgramPrinter().setOutputFileName(dir_.filePath(name));
    ui::PrintText(QString("SUMMARY REPORT in ") + name, kFont);
    EXPECT_TRUE(PdfText(dir_.filePath(name)).contains(QString("SUMMARY REPORT in ") + name)) << name;
  }
  EXPECT_EQ(script.asked().size(), 2u);
}

TEST_F(ProgramPrinting, WithoutAPrinterAJobAsksForAPdfFile) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this system has a printer";
  ui::PromptScript script;
  // A name without an extension gets ".pdf"; the job's pages go there.
  script.choose(dir_.filePath("report"));
  ui::PrintText("GROWTH REPORT", kFont, false);
  ui::PrintText("SUMMARY REPORT", kFont, true);
  ASSERT_EQ(script.asked().size(), 1u);  // one question for the whole job
  EXPECT_EQ(script.last().file.kind, ui::FileRequest::Kind::Save);
  EXPECT_EQ(script.last().file.title, "Print to File (PDF)");
  const QString text = PdfText(dir_.filePath("report.pdf"));
  EXPECT_TRUE(text.contains("GROWTH REPORT")) << text.toStdString();
  EXPECT_TRUE(text.contains("SUMMARY REPORT")) << text.toStdString();

  // The next job asks again; an existing file is replaced only when the user says so.
  QFile::resize(dir_.filePath("report.pdf"), 0);
  script.choose(dir_.filePath("report.pdf")).answer(ui::Answer::No);
  EXPECT_EQ(ErrorOf([] { ui::PrintText("ECONOMICS", kFont); }), ui::kPrintCancelled);
  EXPECT_EQ(QFileInfo(dir_.filePath("report.pdf")).size(), 0);
  ui::EndPrintJob();
  script.choose(dir_.filePath("report.pdf")).answer(ui::Answer::Yes);
  ui::PrintText("ECONOMICS", kFont);
  EXPECT_TRUE(PdfText(dir_.filePath("report.pdf")).contains("ECONOMICS"));
  EXPECT_EQ(script.unanswered(), 0);

  // A PDF file chosen in the printer dialog is the user's setting: printing asks nothing.
  ui::ProgramPrinter().setOutputFileName(dir_.filePath("setup.pdf"));
  ui::PrintText("ENVIRONMENT", kFont);
  ui::PrintText("ENVIRONMENT AGAIN", kFont);
  EXPECT_EQ(script.asked().size(), 5u);
  EXPECT_TRUE(PdfText(dir_.filePath("setup.pdf")).contains("ENVIRONMENT AGAIN"));
}

// A word wider than the page (a long path, a pasted address) breaks inside itself: every
// character lies on the paper, none is lost, and the words around it keep their places.
TEST_F(ProgramPrinting, AWordWiderThanThePageBreaksOnThePage) {
  const QString pdf = dir_.filePath("long.pdf");
  ui::ProgramPrinter().setOutputFileName(pdf);
  ui::ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
  QString word;
  for (int i = 0; i < 150; ++i) word += QChar('a' + i % 26);
  ui::PrintText("Notes " + word + " end\r\nnext line", kFont);

  QProcess process;
  process.start("pdftotext", {"-bbox", pdf, "-"});
  ASSERT_TRUE(process.waitForFinished(30000)) << "pdftotext did not run: install poppler-utils";
  const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
  const QRegularExpressionMatch page = QRegularExpression("<page width=\"([0-9.]+)\"").match(boxes);
  ASSERT_TRUE(page.hasMatch()) << boxes.toStdString();
  const double paper = page.captured(1).toDouble();
  QString printed;
  QRegularExpressionMatchIterator words =
      QRegularExpression("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>")
          .globalMatch(boxes);
  int count = 0;
  while (words.hasNext()) {
    const QRegularExpressionMatch w = words.next();
    EXPECT_GE(w.captured(1).toDouble(), 0) << w.captured(3).toStdString();
    EXPECT_LE(w.captured(2).toDouble(), paper) << w.captured(3).toStdString();
    printed += w.captured(3);
    ++count;
  }
  EXPECT_GT(count, 4) << "the long word takes more than one line";
  EXPECT_EQ(printed, "Notes" + word + "endnextline");
}

}  // namespace
