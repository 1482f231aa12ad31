// The sample as a user works with it, on desks whose locale writes numbers another way: a comma
// for the decimal sign, other groups of thousands. Each desk is a child process started under
// its locale (made for the test where the system lacks it); what it writes and says must be
// byte for byte what the same work writes and says under the C locale.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/TestChild.h"
#include "app/exchange/EvaluationHandOff.h"
#include "app/exchange/TextExport.h"
#include "app/exchange/WorkbookExport.h"
#include "app/exchange/WorkbookImport.h"
#include "app/exchange/WorkbookPackage.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/TestDatabase.h"
#include "app/growing/TestSamples.h"
#include "app/growing/UnitConv.h"
#include "app/growing/frmGrow.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "platform/runtime/TestLocales.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

QString GridText(const ui::FlexGrid& grid) {
  QString text;
  for (int r = 0; r < grid.Rows(); ++r) {
    for (int c = 0; c < grid.Cols(); ++c) text += grid.TextMatrix(r, c) + "\t";
    text += "\n";
  }
  return text;
}

QString TableText(const QAbstractItemModel& model) {
  QString text;
  for (int c = 0; c < model.columnCount(); ++c) text += model.headerData(c, Qt::Horizontal).toString() + "\t";
  text += "\n";
  for (int r = 0; r < model.rowCount(); ++r) {
    for (int c = 0; c < model.columnCount(); ++c) text += model.index(r, c).data().toString() + "\t";
    text += "\n";
  }
  return text;
}

// A unit option pressed as the user presses it.
void PressUnit(frmGrow& w, int index) {
  QRadioButton* option = w.Unit[static_cast<size_t>(index)];
  const QPointF at = option->rect().center();
  QMouseEvent press(QEvent::MouseButtonPress, at, option->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(option, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, option->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(option, &release);
}

// The unit-bearing boxes and the period grid as the user reads them.
QString BoxesText(const frmGrow& w) {
  QString text;
  for (const FieldConversion& box : InputFieldConversions())
    text += QString::number(box.field) + ": " + w.InputCell(box.field)->text() + "\n";
  return text + GridText(*w.FG1);
}

// The child: the sample's work on one desk, its files and texts written into the folder its
// argument names. The folders of its own (home, samples) are told apart from the other desks'
// only by their names, which the texts lose.
int DeskChild(const QStringList& arguments) {
  ui::QtTestApp();
  const QString out = arguments.value(0);
  TestHome home;
  QDir().mkpath(home.dataFolder());
  const TestSamples samples;
  if (!samples.ready()) return 2;
  QTemporaryDir settingsFolder;
  QFile::copy(RUVX_SOURCE_DIR "/data/Settings.DAT", settingsFolder.filePath("Settings.DAT"));
  SetSettingsFolder(settingsFolder.path().toStdString());
  QString said;
  auto tell = [&](const ui::PromptScript& script) {
    for (const QString& message : script.messages()) said += message + "\n---\n";
  };

  frmRUVX main;
  frmGrow* w;
  {
    ui::PromptScript script;
    w = new frmGrow(main, samples.document());
    // The group road: Calculate, the grid and the reports.
    w->Calculate->click();
    tell(script);
  }
  QString report = w->ReportText();
  // The title stamps hold the present time.
  QStringList lines = report.split("\r\n");
  for (QString& line : lines)
    if (line.contains("-*-*-")) line.truncate(line.indexOf("-*-*-") + 30);
  WriteFile(out + "/Report.txt", lines.join("\r\n").toUtf8());
  WriteFile(out + "/Grid.txt", GridText(*w->ResultGrid).toUtf8());
  WriteFile(out + "/Periods.txt", GridText(*w->FG1).toUtf8());
  {
    // The document saved where it is (its files named as it names them) and the environment
    // grid saved as a file of its own.
    ui::PromptScript script;
    w->Save->click();
    script.choose(out + "/Environment.Dat");
    w->EnvSaveAs->click();
    // A setting typed with a point, and the settings file saved.
    w->Fg3->SetTextMatrix(1, 2, "0.95");
    w->Command18->click();
    tell(script);
  }
  QFile::copy(samples.document(), out + "/Saved.RVX");
  QFile::copy(settingsFolder.filePath("Settings.DAT"), out + "/Settings.DAT");
  WriteFile(out + "/SettingsGrid.txt", GridText(*w->Fg3).toUtf8());
  {
    // The individual management road: the database run writes its figures into the feedlot.
    ui::PromptScript script;
    w->CalculateDatabase();
    tell(script);
  }
  if (w->DataResult && w->DataResult->model()) WriteFile(out + "/Results.txt", TableText(*w->DataResult->model()).toUtf8());
  {
    // The units switched to English and back: every box converted with the desk's conversions.
    ui::PromptScript script;
    PressUnit(*w, 1);
    WriteFile(out + "/English.txt", BoxesText(*w).toUtf8());
    PressUnit(*w, 0);
    WriteFile(out + "/Metric.txt", BoxesText(*w).toUtf8());
    tell(script);
  }

  // The exchange: the text and workbook exports of the feedlot, and the workbook imported into a
  // new database, whose text export then tells what the import stored.
  const std::string feedlot = samples.filePath("SampleFeedlot.mdb").toStdString();
  try {
    db::Database database = db::Database::Open(feedlot);
    std::string note;
    ExportOptions run;
    run.projection = true;  // the results of the run above
    const ExportCounts text = ExportText(database, (out + "/Export.txt").toStdString(), run, {}, &note);
    said += QString::fromStdString(ExportSummary("Export.txt", text, note)) + "\n---\n";
    const ExportCounts book = ExportWorkbook(database, (out + "/Export.xlsx").toStdString(), run, {}, &note);
    said += QString::fromStdString(ExportSummary("Export.xlsx", book, note)) + "\n---\n";
    database.close();
    TestDatabase target;
    db::Database imported = target.open();
    ImportCounts counts{};
    ImportWorkbook(Workbook::Read((out + "/Export.xlsx").toStdString()), imported, true, {}, counts, &note);
    said += QString::fromStdString(ImportSummary("Export.xlsx", counts, note)) + "\n---\n";
    ExportOptions options;
    options.noResults = true;
    ExportText(imported, (out + "/Imported.txt").toStdString(), options, {});
  } catch (const rt::Error& e) {
    said += QString::fromStdString(e.description()) + "\n---\n";
  }

  // The evaluation data file of the feed efficiencies, of observed and predicted values with
  // many decimals (the sample holds no observed ones).
  try {
    db::Database::Open(feedlot).execute(
        "UPDATE Period SET pDMI = 20.0 / 3 + PeriodRecord / 7.0, oDMI = 19.0 / 3 + PeriodRecord / 9.0, "
        "pADG = 4.0 / 3 + PeriodRecord / 70.0, oADG = 1.3 + PeriodRecord / 90.0");
  } catch (const rt::Error& e) {
    said += QString::fromStdString(e.description()) + "\n---\n";
  }
  {
    const QString program = home.file("Quandor");
    WriteFile(program, "");
    SetEvaluationProgramPath(program.toStdString());
    const ProgramStarter previous = SetProgramStarter([](const QString&, const QStringList&) { return true; });
    ui::PromptScript script;
    EvaluationChoice choice;
    choice.quantity = EvaluationQuantity::FE;
    RunModelEvaluation(feedlot, choice);
    SetProgramStarter(previous);
    tell(script);
    QFile::copy(QString::fromStdString(EvaluationFileName(DataFolder(), 0)), out + "/Evaluation.DAT");
  }
  // The folders of this desk are named in some messages: the same words on every desk.
  said.replace(samples.filePath(""), "<samples>/").replace(home.path(), "<home>").replace(out, "<out>");
  WriteFile(out + "/Messages.txt", said.toUtf8());
  SetSettingsFolder("");
  return 0;
}
const bool kChild = test::RegisterChild("Desk", DeskChild);

// Where a desk's text first differs from the C desk's, in a few words; "" when they are the same.
std::string FirstDifference(const std::string& desk, const std::string& c) {
  if (desk == c) return {};
  size_t at = 0;
  while (at < desk.size() && at < c.size() && desk[at] == c[at]) ++at;
  const size_t from = at < 60 ? 0 : at - 60;
  return "at byte " + std::to_string(at) + ": \"" + desk.substr(from, 120) + "\" where the C desk has \"" +
         c.substr(from, 120) + "\"";
}

// The parts of a workbook, each by its name; the package's own properties (the time it was
// written) are left out.
std::map<std::string, std::string> WorkbookParts(const QString& path) {
  std::map<std::string, std::string> parts;
  try {
    const Package package = Package::Open(path.toStdString());
    for (const std::string& name : package.names())
      if (name != "docProps/core.xml") parts[name] = package.read(name);
  } catch (const rt::Error& e) {
    parts["(unreadable)"] = e.description();
  }
  return parts;
}

TEST(EveryDesk, TheSampleWritesAndSaysTheSameUnderEveryLocale) {
  ui::QtTestApp();
  const rt::test::TestLocales locales;
  ASSERT_EQ(locales.failure(), "");
  std::vector<std::string> desks{"C"};
  for (const std::string& name : rt::test::DeskLocales()) desks.push_back(name);
  // The desks work side by side, each in a folder of its own.
  std::vector<std::unique_ptr<QTemporaryDir>> folders;
  std::vector<std::unique_ptr<test::TestChild>> children;
  for (const std::string& desk : desks) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LC_ALL", QString::fromStdString(desk));
    environment.insert("LANG", QString::fromStdString(desk));
    if (!locales.path().empty()) environment.insert("LOCPATH", QString::fromStdString(locales.path()));
    folders.push_back(std::make_unique<QTemporaryDir>());
    children.push_back(std::make_unique<test::TestChild>(environment));
    children.back()->process.setProcessChannelMode(QProcess::MergedChannels);
    children.back()->startChild("Desk", {folders.back()->path()});
  }
  for (size_t i = 0; i < desks.size(); ++i) {
    QProcess& child = children[i]->process;
    ASSERT_TRUE(child.waitForFinished(test::kHangGuardMs)) << desks[i];
    EXPECT_EQ(child.exitCode(), 0) << desks[i] << ": " << child.readAll().toStdString();
  }
  const QString c = folders[0]->path();
  // The C desk's own work is sound: nothing refused, every file written.
  const QByteArray said = ReadFile(c + "/Messages.txt");
  EXPECT_EQ(QString(said).count("successfully"), 5) << said.toStdString();
  EXPECT_TRUE(said.contains("will evaluate  96 data points")) << said.toStdString();
  EXPECT_FALSE(said.contains("not a number")) << said.toStdString();
  EXPECT_TRUE(ReadFile(c + "/Report.txt").contains("SUMMARY REPORT"));
  EXPECT_NE(ReadFile(c + "/English.txt"), ReadFile(c + "/Metric.txt"));
  // Calculated and saved, the document is the shipped one.
  EXPECT_EQ(ReadFile(c + "/Saved.RVX"), ReadFile(RUVX_SOURCE_DIR "/data/samples/Sample.RVX"));
  for (size_t i = 1; i < desks.size(); ++i) {
    SCOPED_TRACE(desks[i]);
    const QString desk = folders[i]->path();
    for (const char* file : {"Messages.txt", "Report.txt", "Grid.txt", "Periods.txt", "Saved.RVX", "Environment.Dat",
                             "Settings.DAT", "SettingsGrid.txt", "Results.txt", "English.txt", "Metric.txt",
                             "Export.txt", "Imported.txt", "Evaluation.DAT"})
      EXPECT_EQ(FirstDifference(ReadFile(desk + "/" + file).toStdString(), ReadFile(c + "/" + file).toStdString()), "")
          << file;
    const std::map<std::string, std::string> own = WorkbookParts(c + "/Export.xlsx");
    const std::map<std::string, std::string> theirs = WorkbookParts(desk + "/Export.xlsx");
    EXPECT_GT(own.size(), 6u);
    for (const auto& [part, text] : own)
      EXPECT_EQ(FirstDifference(theirs.count(part) ? theirs.at(part) : "(missing)", text), "") << part;
  }
}

}  // namespace
}  // namespace ruvx
