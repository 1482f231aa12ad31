#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/runtime/Error.h"
#include "platform/runtime/MessageSink.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

TEST(Prompts, ScriptedAnswersAndTheQuestionsAsked) {
  ui::QtTestApp();
  ui::PromptScript script;
  script.answer(ui::Answer::No).type("42").choose("/tmp/a.RVX");
  EXPECT_EQ(ui::MsgBox("An instance is running", ui::Buttons::YesNo, ui::Icon::Question, "RUVX Instance", 2),
            ui::Answer::No);
  EXPECT_EQ(ui::InputBox("Days?"), "42");
  EXPECT_EQ(ui::FileDialog({ui::FileRequest::Kind::Open, "Open RUVX File", "", "All Files (*.*)|*.*|RVX Files (*.RVX)|*.RVX", 2, "/tmp", nullptr}),
            "/tmp/a.RVX");
  // Unscripted questions take what an untouched dialog gives.
  EXPECT_EQ(ui::MsgBox("Exit?", ui::Buttons::YesNo, ui::Icon::None, "", 2), ui::Answer::No);
  EXPECT_EQ(ui::MsgBox("Compact?", ui::Buttons::AbortRetryIgnore), ui::Answer::Abort);
  EXPECT_EQ(ui::InputBox("Name?"), "");
  EXPECT_FALSE(ui::PrinterDialog());
  EXPECT_EQ(script.unanswered(), 4);

  ASSERT_EQ(script.asked().size(), 7u);
  const auto& first = script.asked()[0].message;
  EXPECT_EQ(first.title, "RUVX Instance");
  EXPECT_EQ(first.buttons, ui::Buttons::YesNo);
  EXPECT_EQ(first.icon, ui::Icon::Question);
  EXPECT_EQ(first.defaultAnswer(), ui::Answer::No);
  EXPECT_EQ(script.asked()[1].input.title, "Bovalyx");  // no title of its own
  EXPECT_EQ(script.asked()[3].message.title, "Bovalyx");
  EXPECT_EQ(script.asked()[2].file.filterIndex, 2);
}

// A message shown while the splash window is up outlives the splash, which closes and
// discards itself while the user reads the message.
TEST(Prompts, AMessageOutlivesAPassingWindowThatDiscardsItself) {
  ui::QtTestApp();
  QPointer<QWidget> passing = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
  passing->setAttribute(Qt::WA_DeleteOnClose);
  ui::MarkPassingWindow(*passing);
  passing->show();
  passing->activateWindow();
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), passing.data());
  QTimer::singleShot(0, passing.data(), [&passing] { passing->close(); });
  bool read = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!passing && box) {
      read = true;
      box->close();
    }
  });
  user.start(10);
  EXPECT_EQ(ui::MsgBox("The results were not refreshed."), ui::Answer::OK);
  EXPECT_TRUE(read);
}

// A window kept above the others (a quick summary, a notes editor) hid the questions it asked,
// which had no parent: each question now opens as the child of the window that asks it, named
// or active, and is kept on top as that window is.
TEST(Prompts, AQuestionOpensAsTheChildOfTheWindowThatAsksItKeptOnTopAsItIs) {
  ui::QtTestApp();
  QWidget summary(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  summary.show();
  struct Case {
    const char* what;
    std::function<void()> ask;
  };
  const Case cases[] = {
      {"a message box of the window",
       [&] { ui::MsgBox(&summary, "Do you want to save the information?", ui::Buttons::YesNo); }},
      {"a message box while the window is active", [] { ui::MsgBox("Information copied in the Clipboard"); }},
      {"a file dialog of the window",
       [&] {
         ui::FileRequest request;
         request.kind = ui::FileRequest::Kind::Save;
         request.title = "Save";
         request.owner = &summary;
         ui::FileDialog(request);
       }},
      {"an input box while the window is active", [] { ui::InputBox("What is the DB Query?"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    summary.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &summary);
    QPointer<QWidget> parent;
    bool onTop = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (QWidget* question = QApplication::activeModalWidget()) {
        parent = question->parentWidget();
        onTop = question->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        question->close();
      }
    });
    user.start(10);
    c.ask();
    EXPECT_EQ(parent.data(), &summary);
    EXPECT_TRUE(onTop);
  }
}

// A window of the program kept on top covers the questions other windows ask, unless they are kept
// on top too: every road of a question (a message box, an input box, a file dialog, one of the
// program's own windows waiting for an answer) is, while such a window is shown, and a window of
// the program's own goes back to what it was once answered.
TEST(Prompts, AQuestionOfAnyWindowIsKeptOnTopWhileAWindowOfTheProgramIs) {
  ui::QtTestApp();
  QWidget document;
  document.show();
  QDialog printSelection;  // one of the program's own, shown again and again
  struct Case {
    const char* what;
    std::function<void()> ask;
  };
  const Case cases[] = {
      {"a message box of the document", [&] { ui::MsgBox(&document, "Do you want to quit this simulation?", ui::Buttons::YesNo); }},
      {"an input box", [] { ui::InputBox("What is the DB Query?", "DB Query"); }},
      {"a file dialog of the document",
       [&] {
         ui::FileRequest request;
         request.kind = ui::FileRequest::Kind::Save;
         request.title = "Save RUVX File";
         request.owner = &document;
         ui::FileDialog(request);
       }},
      {"a window of the program's own", [&] { ui::AskModal(printSelection); }},
  };
  for (const bool summaryShown : {true, false}) {
    QWidget summary(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    if (summaryShown) summary.show();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (summaryShown ? ", a summary kept on top" : ", no window kept on top"));
      document.activateWindow();
      QCoreApplication::processEvents();
      bool onTop = !summaryShown;
      QTimer user;
      QObject::connect(&user, &QTimer::timeout, [&] {
        if (QWidget* question = QApplication::activeModalWidget()) {
          onTop = question->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
          question->close();
        }
      });
      user.start(10);
      c.ask();
      EXPECT_EQ(onTop, summaryShown);
      QCoreApplication::processEvents();
      EXPECT_FALSE(printSelection.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
  }
}

// A window that goes while its question waits takes the question with it; the asker gets the
// question's cancelling answer.
TEST(Prompts, AQuestionGoesWithTheWindowThatAskedIt) {
  ui::QtTestApp();
  QPointer<QWidget> log = new QWidget();
  log->show();
  QTimer::singleShot(20, log.data(), [&log] { delete log.data(); });
  EXPECT_EQ(ui::MsgBox(log.data(), "Do you want to save the information?", ui::Buttons::YesNo), ui::Answer::No);
  EXPECT_TRUE(log.isNull());
}

TEST(Prompts, FiltersInTheDesignedFormBecomeQtFilters) {
  QString selected;
  EXPECT_EQ(ui::QtFilter("All Files (*.*)|*.*|Text Files(*.TXT)|*.TXT", 2, &selected),
            "All Files (*.*);;Text Files (*.TXT)");
  EXPECT_EQ(selected, "Text Files (*.TXT)");
  EXPECT_EQ(ui::QtFilter("Workbooks|*.xls;*.xlsx", 1), "Workbooks (*.xls *.xlsx)");
}

TEST(Prompts, LibraryMessagesBecomeMessageBoxes) {
  ui::QtTestApp();
  ui::PromptScript script;
  ui::InstallLibraryMessageSink();
  rt::ShowMessage("Function ROOT_LAGUER: too many iterations", rt::MessageIcon::Information);
  rt::SetMessageHandler(nullptr);
  ASSERT_EQ(script.asked().size(), 1u);
  EXPECT_EQ(script.last().message.text, "Function ROOT_LAGUER: too many iterations");
  EXPECT_EQ(script.last().message.icon, ui::Icon::Information);
  EXPECT_EQ(script.last().message.title, "Bovalyx");
  EXPECT_EQ(script.last().message.buttons, ui::Buttons::OK);
}

TEST(Printing, PlainTextGoesToThePrinterPageByPage) {
  ui::QtTestApp();
  QTemporaryDir dir;
  QString pdf = dir.filePath("notes.pdf");
  QPrinter& printer = ui::ProgramPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  QString text;
  for (int i = 0; i < 150; ++i) text += QString("Line %1 of the notes\r\n").arg(i);
  text += QString(400, 'x');  // one line wider than the page
  ui::PrintText(text, QFont("Courier New", 10));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_GE(bytes.count("/Type /Page\n"), 3);

  // A printer that cannot start reports the printer error.
  printer.setOutputFileName(dir.filePath("no-such-folder/notes.pdf"));
  try {
    ui::PrintText("x", QFont("Courier New", 10));
    FAIL() << "printing into a missing folder succeeded";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), 482);
  }
}

// A job into a PDF file writes beside the file and takes its name only when the job has ended
// whole: until then the old file stands as it was, a link stays a link, and no scratch file is
// left beside it.
TEST(Printing, APdfIsWrittenBesideItsFileAndRenamedIntoPlace) {
  ui::QtTestApp();
  QTemporaryDir dir;
  const QString real = dir.filePath("Economics.pdf"), link = dir.filePath("Latest.pdf");
  {
    QFile old(real);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the printout of last week");
  }
  ASSERT_TRUE(QFile::link(real, link));
  QPrinter& printer = ui::ProgramPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(link);
  ui::PrintText("Economics\r\nFeed 1.25 $/hd/d", QFont("Courier New", 10), false);
  ui::PrintText("Environment", QFont("Courier New", 10), false);
  auto contents = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  EXPECT_EQ(contents(real), "the printout of last week");  // the job is still open
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
  ui::EndPrintJob();
  EXPECT_TRUE(contents(real).startsWith("%PDF"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            (QStringList{"Economics.pdf", "Latest.pdf"}));
  EXPECT_EQ(printer.outputFileName(), link);  // the printer names the user's file again
  printer.setOutputFileName(QString());
}

TEST(Twips, FifteenTwipsAPixelAtNinetySixDotsPerInch) {
  EXPECT_EQ(ui::TwipsToPixels(12000, 96), 800);
  EXPECT_EQ(ui::TwipsToPixels(10000, 96), 667);
  EXPECT_EQ(ui::PixelsToTwips(800, 96), 12000);
  EXPECT_EQ(ui::TwipsToPixels(1440, 120), 120);
}

}  // namespace
