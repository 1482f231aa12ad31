// The database tab of the growing/finishing window: opening and creating the individual
// management database, its table viewers, summary and query, compaction, the relocation of a
// moved database or environment file, and the window's close with its quit question.
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include <QRadioButton>

#include "app/exchange/frmEvaluate.h"
#include "app/exchange/frmImpExp.h"
#include "app/allocation/ResultViews.h"
#include "app/allocation/TemplateQueries.h"
#include "app/growing/DatabaseHelpers.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/frmGrow.h"
#include "app/shell/DatabaseCommands.h"
#include "app/shell/FileLocation.h"
#include "app/shell/Helpers.h"
#include "app/shell/OneCommand.h"
#include "app/shell/ProgramState.h"
#include "app/shell/ProtectedFiles.h"
#include "app/shell/frmDatabase.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmStatus.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

namespace fs = std::filesystem;

namespace {

constexpr int kEnvironmentBox = 21;
constexpr char kDatabaseFilter[] = "All Files (*.*)|*.*|Access Files (*.MDB)|*.MDB";
constexpr char kTemplateConnection[] = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";

// Calls `handler` when the watched control loses the focus.
class FocusLossWatcher : public QObject {
 public:
  FocusLossWatcher(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) handler_();
    return false;
  }

 private:
  std::function<void()> handler_;
};

// Notes that the main window is closing, for the document windows' close.
class MainCloseWatcher : public QObject {
 public:
  explicit MainCloseWatcher(frmGrow* window) : QObject(window), window_(window) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      window_->MainWindowClosing = true;
      // The main window's close runs to its end before queued work; a refused close leaves
      // the window's own closes as they were.
      QTimer::singleShot(0, window_, [w = window_] { w->MainWindowClosing = false; });
    }
    return false;
  }

 private:
  frmGrow* window_;
};

// Starts in the folder of the window's document, or where the user's files were last.
ui::FileRequest DatabaseDialog(const QString& title, ui::FileRequest::Kind kind, const std::string& documentPath) {
  ui::FileRequest request;
  request.kind = kind;
  request.title = title;
  request.filter = kDatabaseFilter;
  request.filterIndex = 2;
  request.initialFolder = ui::FileNameText(DialogStartFolder(documentPath));
  return request;
}

constexpr char kTemplateNotOpened[] = "Default database cannot be openned";

// A name that cannot be carried whole names no file of the program's, the template among them.
bool IsTemplate(const QString& path) { return ui::CarriedWhole(path) && IsTemplateDatabase(ui::FileNameBytes(path)); }

bool FileExists(std::string path) {
  std::string errText;
  return FileExistsOrFind(path, false, errText);
}

}  // namespace

void frmGrow::ConnectDatabaseCommands() {
  Adodc1 = new ResultDataControl(this);
  DataResult->setModel(Adodc1);
  connect(BrowseDataBaseFile, &QToolButton::clicked, this, &frmGrow::OpenDatabaseFile);
  connect(NewDatabase, &QToolButton::clicked, this, &frmGrow::CreateAllocationDatabase);
  const std::pair<QToolButton*, const char*> tables[] = {{Command3, "Animal"}, {Command4, "Pen"},
                                                         {Command6, "Diet"},   {Command8, "Period"},
                                                         {Command9, "Owner"},  {Command15, "Feed"}};
  for (const auto& [button, table] : tables)
    connect(button, &QToolButton::clicked, this, [this, table] { OpenTableViewer(table); });
  connect(Command2, &QPushButton::clicked, this, [this] { OpenTableViewer("Marbling"); });
  connect(Command16, &QPushButton::clicked, this, &frmGrow::ShowDatabaseSummary);
  connect(Command17, &QPushButton::clicked, this, &frmGrow::ShowCalculationLog);
  connect(Command23, &QPushButton::clicked, this, &frmGrow::RunDatabaseQuery);
  connect(Compact, &QPushButton::clicked, this, &frmGrow::CompactOpenDatabase);
  connect(Command22, &QPushButton::clicked, this, &frmGrow::OpenModelEvaluation);
  connect(Command7, &QToolButton::clicked, this, &frmGrow::OpenImportExport);
  connect(Command5, &QToolButton::clicked, this, &frmGrow::CalculateDatabase);
  for (int index : {kDatabaseBox, kEnvironmentBox})
    InputCell(index)->installEventFilter(new FocusLossWatcher(this, [this, index] { CheckInputFilePath(index); }));
  // The picture buttons take no focus: a path typed into the box is checked when it leaves the
  // box, which a click on them does not make it do. While the box names the template, the
  // commands that would use it wait for that check.
  connect(InputCell(kDatabaseBox), &QLineEdit::textChanged, this, [this](const QString& text) {
    if (IsTemplate(text)) EnableDatabaseControls(false);
  });
  main_.installEventFilter(new MainCloseWatcher(this));
}

void frmGrow::EnableDatabaseControls(bool enabled) {
  SSTab3->setEnabled(enabled);
  for (QToolButton* b : {Command3, Command4, Command5, Command6, Command7, Command8, Command9, Command10, Command15})
    b->setEnabled(enabled);
}

void frmGrow::BindResultGrid(const QString& path) {
  Adodc1->ConnectionString = kResultGridConnection + (ui::CarriedWhole(path) ? ui::FileNameBytes(path) : std::string());
  if (Adodc1->RecordSource.empty()) Adodc1->RecordSource = kDefaultResultView;
  try {
    // A database made from an earlier template gets the template's queries before the grid
    // reads one; one that cannot be written keeps its own, and so does a query the user wrote.
    db::Database database = db::Database::Open(ui::FileNameBytes(path));
    db::Transaction transaction(database, db::Transaction::Unwind::RollBack,
                                "the template's texts of the database's stored queries");
    const std::string notice = LeftQueriesNotice(database.path(), RefreshTemplateQueries(database));
    transaction.commit();
    if (!notice.empty()) CalculationLog().Append(QString::fromStdString(notice));
  } catch (const rt::Error& e) {
    // Texts that could not be stored are told; the grid reads the database's own meanwhile.
    if (db::IsNotStored(e))
      ui::MsgBox(QString::fromStdString(e.description()), ui::Buttons::OK, ui::Icon::Exclamation);
  }
  RefreshResultGrid();
  DataResult->viewport()->update();
}

void frmGrow::RefreshResultGrid() {
  try {
    CancellableOperation operation("Reading the results ...");
    Adodc1->Refresh(operation.Check());
  } catch (const rt::Error& e) {
    // The grid shows whatever the data control holds; the user learns why it holds nothing.
    if (db::IsRefused(e) || db::IsCancelled(e))
      ui::MsgBox("The result view " + QString::fromStdString(Adodc1->RecordSource) + " of the allocation database '" +
                     ui::FileNameText(DataSourceOf(Adodc1->ConnectionString)) + "' was not shown.\n\n" +
                     QString::fromStdString(e.description()),
                 ui::Buttons::OK, ui::Icon::Critical);
  }
}

void frmGrow::OpenDatabaseFile() {
  const QString chosen = ui::FileDialog(DatabaseDialog("Open Individual Management Database", ui::FileRequest::Kind::Open, DocumentPath));
  QLineEdit* box = InputCell(kDatabaseBox);
  if (chosen.isEmpty()) {
    if (!ui::CarriedWhole(box->text()) || !FileExists(ui::FileNameBytes(box->text()))) {
      box->clear();
      EnableDatabaseControls(false);
    }
    return;
  }
  const std::optional<std::string> path = ChosenFileBytes(chosen);
  if (!path) return;
  if (IsTemplate(chosen)) {
    ui::MsgBox(kTemplateNotOpened, ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  // A file that is no allocation database is refused now, not when a command first reads it;
  // the box keeps the database it named. One the rules of every database file refuse is refused
  // in their words alone.
  try {
    if (const std::string fault = AllocationDatabaseFault(*path); !fault.empty()) {
      ui::MsgBox("'" + chosen + "' is not an allocation database.\n\n" + QString::fromStdString(fault),
                 ui::Buttons::OK, ui::Icon::Critical);
      return;
    }
  } catch (const rt::Error& e) {
    ui::MsgBox(QString::fromStdString(e.description()), ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  if (!box->text().isEmpty() && box->text() != chosen &&
      ui::MsgBox("Would you like to replace the allocation database?", ui::Buttons::YesNo) != ui::Answer::Yes)
    return;
  box->setText(chosen);
  BindResultGrid(chosen);
  EnableDatabaseControls(true);
  if (!IsLoading) NeedsCalculation = true;
}

void frmGrow::CreateAllocationDatabase() {
  const QString chosen =
      ui::FileDialog(DatabaseDialog("Create Individual Management Database", ui::FileRequest::Kind::Save, DocumentPath));
  QLineEdit* box = InputCell(kDatabaseBox);
  if (chosen.isEmpty()) {
    box->clear();
    EnableDatabaseControls(false);
    return;
  }
  const std::optional<std::string> chosenBytes = ChosenFileBytes(chosen);
  if (!chosenBytes) return;
  if (IsTemplate(chosen)) {
    ui::MsgBox("Default database cannot be re-created", ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  const std::string& target = *chosenBytes;
  // A database a window has open, this one's included, is refused in words before the question.
  if (RefuseToWrite(target, this)) return;
  std::error_code ec;
  if (fs::exists(fs::u8path(target), ec) &&
      ui::MsgBox("Do you want to overwrite the file '" + chosen + "' ?", ui::Buttons::YesNo) != ui::Answer::Yes)
    return;
  std::string templatePath = TemplateDatabasePath();
  if (!FileExists(templatePath)) {
    ui::MsgBox("The DEFAULT.MDB file was not found in '" + QCoreApplication::applicationDirPath() +
                   "'. The database creation will be aborted.",
               ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  try {
    // The copy replaces the chosen file in one rename; a failed copy leaves it as it was. The
    // engine keeps no database password: the copy's first open for writing, which proves it is
    // a database, is what is left of clearing the template's password.
    CopyTemplate(templatePath, target);
    box->setText(chosen);
    ui::MsgBox("Database was created successfully", ui::Buttons::OK, ui::Icon::Information);
  } catch (const rt::Error& e) {
    ui::MsgBox(QString::fromStdString(e.description()));
    return;
  }
  BindResultGrid(chosen);
  EnableDatabaseControls(true);
  if (!IsLoading) NeedsCalculation = true;
}

void frmGrow::OpenTableViewer(const QString& table) {
  const std::optional<std::string> named = ChosenFileBytes(InputCell(kDatabaseBox)->text());
  if (!named) return;
  const std::string& path = *named;
  if (!FileExists(path)) {
    ui::MsgBox("Invalid file or file not found.", ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  std::string source;
  if (table == "Feed") source = "SELECT * FROM Feed ORDER BY DietRecord, FeedRecord";
  else if (table == "Marbling") source = "SELECT * FROM Marbling ORDER BY MrbRecord";
  else source = "SELECT * FROM " + table.toStdString() + " ORDER BY " + table.toStdString() + "Record";
  const QString caption = ui::FileNameText(ShortenPath(path, 0));
  CommandRunning running(*this);
  LetEventsThrough();
  frmDatabase::Open(main_.mdiArea, "Table name: " + table, path, source, caption)->SetOpener(this);
}

void frmGrow::ShowDatabaseSummary() {
  const std::optional<std::string> named = ChosenFileBytes(InputCell(kDatabaseBox)->text());
  if (!named) return;
  const std::string& path = *named;
  if (!FileExists(path)) return;
  const char* tables[] = {"Animal", "Period", "Diet", "Feed", "Owner", "Pen"};
  double counts[6] = {0, 0, 0, 0, 0, 0};
  {
    ui::WaitCursor hourglass;
    try {
      db::Database database = db::Database::Open(path, db::Database::Mode::ReadOnly);
      for (int i = 0; i < 6; ++i) {
        try {
          counts[i] = database.openRecordSet(std::string("SELECT Count(*) FROM ") + tables[i]).field(0).toDouble();
        } catch (const rt::Error&) {
        }
      }
    } catch (const rt::Error&) {
    }
  }
  // Feeds stand before diets in the summary.
  const std::pair<const char*, double> lines[] = {{"Animals: ", counts[0]}, {"Periods: ", counts[1]},
                                                  {"Feeds: ", counts[3]},   {"Diets: ", counts[2]},
                                                  {"Owners: ", counts[4]},  {"Pens: ", counts[5]}};
  QString text = "The following database contains:\n" + ui::FileNameText(path) + "\n\n";
  for (size_t i = 0; i < 6; ++i)
    text += (i ? "\n" : "") + QString(lines[i].first) + QString::fromStdString(rt::Str(lines[i].second));
  ui::MsgBox(text, ui::Buttons::OK, ui::Icon::Information);
}

void frmGrow::ShowCalculationLog() { CalculationLog().show(); }

void frmGrow::RunDatabaseQuery() {
  // The user's own statement on his own database: it runs as typed, as one statement, and
  // reaches the database through the layer that refuses a second statement in the text.
  const QString statement = ui::InputBox("What is the DB Query?", "DB Query", "UPDATE ");
  ui::WaitCursor hourglass;
  try {
    db::Database database = db::Database::Open(ui::FileNameBytes(InputCell(kDatabaseBox)->text()));
    if (!statement.isEmpty()) database.execute(statement.toStdString());
  } catch (const rt::Error& e) {
    ui::MsgBox("Found an error !\n\nError #" + QString::fromStdString(rt::Str(e.number())) + "\n" +
                   QString::fromStdString(e.description()),
               ui::Buttons::OK, ui::Icon::Critical, "DB Query");
  }
}

void frmGrow::CompactOpenDatabase() {
  if (const std::optional<std::string> path = ChosenFileBytes(InputCell(kDatabaseBox)->text()))
    CompactDatabaseFile(*path, true, false);
}

void frmGrow::CheckInputFilePath(int index) {
  if (index != kDatabaseBox && index != kEnvironmentBox) return;
  QLineEdit* box = InputCell(index);
  if (index == kDatabaseBox && box->text().isEmpty()) {
    EnableDatabaseControls(false);
    return;
  }
  // A name that cannot be carried whole is refused when it is used.
  if (!ui::CarriedWhole(box->text())) return;
  std::string path = ui::FileNameBytes(box->text());
  std::string errText;
  const bool found = FileExistsOrFind(path, true, errText);
  // A typed path, or a document's, that names the template is refused as the browse button
  // refuses it; the box is emptied, so that no command of the window reaches the template.
  if (index == kDatabaseBox && (IsTemplate(box->text()) || (found && IsTemplateDatabase(path)))) {
    box->clear();
    EnableDatabaseControls(false);
    ui::MsgBox(kTemplateNotOpened, ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  if (found && ui::FileNameText(path) != box->text()) {
    ui::MsgBox("The RUVX model could not find the file '" + box->text() + "'.\n\nThe most similar one was found at " +
                   ui::FileNameText(path).trimmed(),
               ui::Buttons::OK, ui::Icon::Information);
    box->setText(ui::FileNameText(path));
  }
  if (index == kDatabaseBox) EnableDatabaseControls(found);
}

void frmGrow::ConfirmClose(bool& cancel, bool mainWindowClosing) {
  bool quit =
      ui::MsgBox("Do you want to quit this simulation?", ui::Buttons::YesNo, ui::Icon::None, "Exit?") == ui::Answer::Yes;
  // The environment grid's edits that no file keeps go with the window unless the user says.
  if (quit && !KeepEnvironmentEdits(!mainWindowClosing)) quit = false;
  // The table windows the window opened go with it, each asking about the changes it holds; one
  // the user keeps open keeps the window open. (The main window's close has closed them first.)
  if (quit && !mainWindowClosing && !frmDatabase::CloseViewers(main_.mdiArea, this)) quit = false;
  const QString named = InputCell(kDatabaseBox)->text();
  const std::string path = ui::CarriedWhole(named) ? ui::FileNameBytes(named) : std::string();
  if (quit && Check15[1]->checkState() == Qt::Checked && FileExists(path) && !IsTemplateDatabase(path)) {
    frmStatus& status = frmStatus::Shared();
    status.ShowIndicators();
    status.ShowStep("Compacting database ...");
    // Let go of the working database: the grid points at the template.
    DataResult->setEnabled(false);
    DataResult->hide();
    Adodc1->ConnectionString = std::string(kTemplateConnection) + TemplateDatabasePath() +
                               ";Jet OLEDB:Database Password=" + TemplatePassword().toStdString();
    Adodc1->RecordSource = "Select * FROM Projection";
    try {
      Adodc1->Refresh();
    } catch (const rt::Error&) {
    }
    // The compacted copy is written beside the database by the engine itself (a plain copy of a
    // file that another program writes, or whose last transaction was cut short, is no whole
    // database) and takes the database's name in one rename, with the database held for this
    // compaction alone from the copy to the rename. A database that another window or another
    // copy of the program has open is left as it is.
    status.SetProgress(0.3);
    status.SetProgress(0.6);
    // A compaction that fails leaves the database as it was, and says so.
    CompactDatabaseFile(path, true, true);
    status.SetProgress(1);
    frmStatus::Unload();
  }
  cancel = !quit;
  // The main window's close takes every document window with it; the answer decided only
  // whether the database was compacted.
  if (mainWindowClosing) cancel = false;
}

void frmGrow::closeEvent(QCloseEvent* event) {
  // Closed inside one of its own commands, the window would be taken from under it.
  if (commandsRunning_ > 0) {
    event->ignore();
    return;
  }
  bool cancel = false;
  ConfirmClose(cancel, MainWindowClosing);
  if (cancel) event->ignore();
  else event->accept();
}

// The evaluation window opens only on a database that exists where the box says.
void frmGrow::OpenModelEvaluation() {
  if (const std::optional<std::string> path = ChosenFileBytes(InputCell(kDatabaseBox)->text()))
    frmEvaluate::Open(*path, ModelSettings(13), OwnFlags().MetricUnits, ModelSettings(15));
}

void frmGrow::OpenImportExport() {
  if (const std::optional<std::string> path = ChosenFileBytes(InputCell(kDatabaseBox)->text()))
    frmImpExp::Open(*path, Option1[0]->isChecked());
}

}  // namespace ruvx
