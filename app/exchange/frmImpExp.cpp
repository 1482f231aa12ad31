// The import/export window and its three commands.
#include "app/exchange/frmImpExp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QScreen>

#include <cctype>
#include <memory>
#include <optional>

#include <filesystem>

#include "app/exchange/TextExport.h"
#include "app/exchange/WorkbookExport.h"
#include "app/exchange/WorkbookImport.h"
#include "app/shell/FileLocation.h"
#include "app/shell/OneCommand.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProtectedFiles.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmStatus.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {
namespace {

QPointer<frmImpExp>& SharedPointer() {
  static QPointer<frmImpExp> shared;
  return shared;
}

using ui::Place;

QCheckBox* Box(QWidget* parent, const char* caption, bool ticked, int left, int top, int width, int height) {
  auto* box = new QCheckBox(caption, parent);
  box->setChecked(ticked);
  Place(box, left, top, width, height);
  return box;
}

// The status window of a long command, repainted at most a few times a second: a herd of a
// hundred thousand animals would otherwise spend its time painting. A table's last value and
// every text that is not a row count are always shown.
class StatusDisplay {
 public:
  StatusDisplay() { clock_.start(); }
  void progress(double value, bool always = false) {
    pendingValue_ = value;
    if (always || due()) flush();
  }
  void status(const std::string& text, bool always = false) {
    pendingText_ = text;
    if (always || due()) flush();
  }
  void pump() {
    if (clock_.elapsed() - lastPump_ >= kInterval) {
      lastPump_ = clock_.elapsed();
      LetEventsThrough();
    }
  }
  void flush() {
    if (pendingValue_) frmStatus::Shared().SetProgress(*pendingValue_);
    if (pendingText_) frmStatus::Shared().ShowStep(QString::fromStdString(*pendingText_));
    pendingValue_.reset();
    pendingText_.reset();
    last_ = clock_.elapsed();
  }

 private:
  static constexpr qint64 kInterval = 200;  // milliseconds
  bool due() const { return clock_.elapsed() - last_ >= kInterval; }
  QElapsedTimer clock_;
  qint64 last_ = -kInterval;
  qint64 lastPump_ = 0;
  std::optional<double> pendingValue_;
  std::optional<std::string> pendingText_;
};

ExportProgress StatusProgress(const std::shared_ptr<StatusDisplay>& display) {
  ExportProgress progress;
  progress.progress = [display](double value) { display->progress(value, value >= 1.0); };
  progress.status = [display](const std::string& text) {
    // Row counts come by the thousand; any other text is a step the user should see.
    const bool count = !text.empty() && std::isdigit(static_cast<unsigned char>(text.back()));
    display->status(text, !count);
  };
  progress.showAgain = [] { frmStatus::Shared().ShowWindow(); };
  progress.pump = [display] { display->pump(); };
  return progress;
}

// What a cancelled export says: the file at `path` is as it was before, or was never made.
std::string ExportCancelled(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::exists(std::filesystem::path(path), ignored))
    return "The export was cancelled; the file '" + path + "' was left as it was.";
  return "The export was cancelled; no file was written.";
}

// Keeps one command of the window running at a time and ends it the shared way: the status
// window unloaded, the normal pointer back.
class CommandScope {
 public:
  explicit CommandScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~CommandScope() {
    frmStatus::Unload();
    busy_ = false;
  }

 private:
  bool& busy_;
};

}  // namespace

frmImpExp::frmImpExp()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint) {
  setObjectName("frmImpExp");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle("RUVX Import/Export");
  setFixedSize(ui::TwipsToPixelsX(5430), ui::TwipsToPixelsY(4200));

  Label1 = new QLabel("Database name:", this);
  Place(Label1, 120, 120, 1692, 252);
  Label2 = new QLabel(this);
  Label2->setWordWrap(true);
  Label2->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label2->setStyleSheet("background-color: white;");
  Place(Label2, 120, 360, 5172, 732);
  Frame1 = new QGroupBox("Format ...", this);
  Place(Frame1, 120, 1200, 5172, 1572);
  TypeImpExp[0] = new QRadioButton("Excel via ActiveX", Frame1);
  Place(TypeImpExp[0], 120, 240, 1700, 252);
  TypeImpExp[0]->setChecked(true);
  TypeImpExp[1] = new QRadioButton("Text file", Frame1);
  Place(TypeImpExp[1], 3240, 240, 1095, 252);
  Check2 = Box(Frame1, "Export only the database fields?", false, 360, 480, 2700, 255);
  Check5 = Box(Frame1, "Hide output columns?", false, 360, 720, 2700, 252);
  Check7 = Box(Frame1, "Change color of output columns?", true, 360, 960, 2700, 252);
  Check6 = Box(Frame1, "AutoFormat and freeze panes?", true, 360, 1200, 2700, 252);
  Check1 = Box(this, "Show file after exporting the data?", false, 120, 2880, 2800, 252);
  Check3 = Box(this, "Export results only?", false, 3240, 2880, 2000, 252);
  Check8 = Box(this, "Results are simulated Projection", false, 120, 3240, 2892, 252);
  Check8->setEnabled(false);
  Check4 = Box(this, "Do not export results?", false, 3240, 3240, 2000, 252);
  Template = new QPushButton("&Template", this);
  Place(Template, 1080, 3720, 1000, 400);
  Export = new QPushButton("&Export", this);
  Place(Export, 2160, 3720, 1000, 400);
  Import = new QPushButton("&Import", this);
  Place(Import, 3240, 3720, 1000, 400);
  Command3 = new QPushButton("&Return", this);
  Place(Command3, 4320, 3720, 1000, 400);

  connect(Check3, &QCheckBox::clicked, this, [this] { if (Check3->isChecked()) Check4->setChecked(false); });
  connect(Check4, &QCheckBox::clicked, this, [this] { if (Check4->isChecked()) Check3->setChecked(false); });
  for (QRadioButton* option : TypeImpExp) connect(option, &QRadioButton::clicked, this, [this] { TypeImpExp_Click(); });
  connect(Export, &QPushButton::clicked, this, [this] { ExportDatabase(); });
  connect(Template, &QPushButton::clicked, this, [this] { ExportTemplate(); });
  connect(Import, &QPushButton::clicked, this, [this] { ImportDatabase(); });
  connect(Command3, &QPushButton::clicked, this, [this] { close(); });

  ui::CentreOnScreen(*this);
}

frmImpExp& frmImpExp::Shared() {
  if (!SharedPointer()) SharedPointer() = new frmImpExp();
  return *SharedPointer();
}

bool frmImpExp::IsLoaded() { return !SharedPointer().isNull(); }

frmImpExp& frmImpExp::Open(const std::string& databasePath, bool projection) {
  frmImpExp& window = Shared();
  window.Label2->setText(ui::FileNameText(databasePath));
  window.Check8->setChecked(projection);
  if (frmRUVX* main = frmRUVX::Instance()) main->showMinimized();
  window.show();
  window.raise();
  return window;
}

void frmImpExp::closeEvent(QCloseEvent* event) {
  // Closing inside a running command would pull its state away from under it.
  if (busy_) {
    event->ignore();
    return;
  }
  if (frmRUVX* main = frmRUVX::Instance()) main->showNormal();
  // The closed window goes away with the next pass of the event loop; the next opening makes
  // a new one from the design values.
  if (SharedPointer() == this) SharedPointer() = nullptr;
  event->accept();
}

void frmImpExp::TypeImpExp_Click() {
  const bool workbook = TypeImpExp[0]->isChecked();
  for (QCheckBox* box : {Check2, Check5, Check7, Check6}) box->setEnabled(workbook);
}

ExportOptions frmImpExp::Options() const {
  ExportOptions options;
  options.headersOnly = Check2->isChecked();
  options.hideOutput = Check5->isChecked();
  options.colourOutput = Check7->isChecked();
  options.autoFormat = Check6->isChecked();
  options.resultsOnly = Check3->isChecked();
  options.noResults = Check4->isChecked();
  options.projection = Check8->isChecked();
  return options;
}

std::string frmImpExp::ChooseFile(ui::FileRequest::Kind kind, const QString& title, const QString& filter) {
  ui::FileRequest request;
  // The exports name a file that may not exist yet: a save dialog, which asks nothing about an
  // existing file (each branch asks in its own words).
  request.kind = kind;
  request.title = title;
  request.filter = filter;
  request.filterIndex = 2;
  // A name that cannot be carried whole is refused in words, as if none was chosen.
  const std::optional<std::string> chosen = ChosenFileBytes(ui::FileDialog(request));
  return chosen ? *chosen : std::string();
}

void frmImpExp::ExportTemplate() {
  TypeImpExp[0]->setChecked(true);
  TypeImpExp_Click();
  for (QCheckBox* box : {Check2, Check5, Check7, Check6}) box->setChecked(true);
  Check4->setChecked(true);
  Check3->setChecked(false);
  ExportDatabase();
}

void frmImpExp::ExportWorkbookBranch(std::string& path, ExportCounts& counts, std::string& note, bool& done) {
  db::Database database = db::Database::Open(ui::FileNameBytes(Label2->text()));
  path = ChooseFile(ui::FileRequest::Kind::Save, "Export Individual Management Database to Excel File",
                    "All Files (*.*)|*.*|Excel Files(*.XLSX)|*.XLSX");
  if (path.empty() || RefuseToWrite(path, this)) return;
  if (std::filesystem::exists(path)) {
    const QString question = "File '" + ui::FileNameText(path) +
                             "' already exists. Original RUVX tables will be overwritten.\r\n\r\nDo you want to proceed?";
    if (ui::MsgBox(question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
  }
  auto display = std::make_shared<StatusDisplay>();
  {
    CancellableOperation operation;
    ExportProgress progress = StatusProgress(display);
    progress.cancelPressed = operation.Check();
    counts = ExportWorkbook(database, path, Options(), progress, &note);
  }
  display->flush();
  LetEventsThrough();
  frmStatus::Unload();
  // The file route: the workbook is shown by whatever the desktop opens workbooks with.
  if (Check1->isChecked()) StartProgram("xdg-open", {ui::FileNameText(path, ui::NameUse::Opened)});
  database.close();
  done = true;
}

void frmImpExp::ExportTextBranch(std::string& path, ExportCounts& counts, std::string& note, bool& done) {
  path = ChooseFile(ui::FileRequest::Kind::Save, "Export Individual Management Database to Text File", "All Files (*.*)|*.*|Text Files(*.TXT)|*.TXT");
  if (path.empty() || RefuseToWrite(path, this)) return;
  if (std::filesystem::exists(path)) {
    const QString question = "File '" + ui::FileNameText(path) + "' already exists. Delete it?";
    // The export takes the file's place only once it is whole, so the file is not deleted first:
    // a failed export leaves it as it was, a link keeps pointing at it.
    if (ui::MsgBox(question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
  }
  db::Database database = db::Database::Open(ui::FileNameBytes(Label2->text()));
  auto display = std::make_shared<StatusDisplay>();
  {
    CancellableOperation operation;
    ExportProgress progress = StatusProgress(display);
    progress.cancelPressed = operation.Check();
    counts = ExportText(database, path, Options(), progress, &note);
  }
  display->flush();
  LetEventsThrough();
  frmStatus::Unload();
  if (Check1->isChecked()) ShowInTextEditor(path);
  database.close();
  done = true;
}

void frmImpExp::ExportDatabase() {
  if (busy_) return;
  CommandScope scope(busy_);
  std::string path, note;
  ExportCounts counts{};
  bool done = false;
  try {
    frmStatus::Shared();
    ui::WaitCursor wait;
    if (TypeImpExp[0]->isChecked()) ExportWorkbookBranch(path, counts, note, done);
    else ExportTextBranch(path, counts, note, done);
  } catch (const rt::Error& error) {
    // The export takes the file's place only once it is whole: a cancelled one leaves the file.
    if (db::IsCancelled(error))
      ui::MsgBox(QString::fromStdString(ExportCancelled(path)), ui::Buttons::OK, ui::Icon::Information);
    else
      ui::MsgBox(QString::fromStdString(error.what()), ui::Buttons::OK);
    return;
  } catch (const std::exception& error) {
    ui::MsgBox(QString::fromStdString(error.what()), ui::Buttons::OK);
    return;
  }
  if (done)
    ui::MsgBox(QString::fromStdString(ExportSummary(path, counts, note)), ui::Buttons::OK, ui::Icon::Information);
}

void frmImpExp::ImportDatabase() {
  if (busy_) return;
  if (TypeImpExp[1]->isChecked()) {
    ui::MsgBox("Import only from an Excel file", ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  const std::string path = ChooseFile(ui::FileRequest::Kind::Open, "Import Individual Management Database from Excel File",
                                      "All Files (*.*)|*.*|Excel Files (*.XLSX)|*.XLSX");
  if (path.empty()) return;
  if (ui::MsgBox("The information in the spreadsheet will be APPENDED into the current database file. Do you want to "
                 "proceed ?",
                 ui::Buttons::YesNo, ui::Icon::Exclamation) != ui::Answer::Yes)
    return;
  const bool allTables = ui::MsgBox("Do you want to import all tables?", ui::Buttons::YesNo) == ui::Answer::Yes;

  CommandScope scope(busy_);
  ImportCounts counts{};
  std::string note;
  bool importing = false;
  try {
    ui::WaitCursor wait;
    Workbook book = Workbook::Read(path);
    db::Database database = db::Database::Open(ui::FileNameBytes(Label2->text()));
    ImportCallbacks callbacks;
    callbacks.askTable = [](const std::string& table) {
      return ui::MsgBox(QString::fromStdString("Do you want to import '" + table + "' table?"), ui::Buttons::YesNo) ==
             ui::Answer::Yes;
    };
    callbacks.beforeTable = [&importing] {
      importing = true;
      LetEventsThrough();
    };
    auto display = std::make_shared<StatusDisplay>();
    callbacks.showStatus = [] { frmStatus::Shared().ShowWindow(); };
    callbacks.status = [display](const std::string& text) { display->status(text); };
    callbacks.progress = [display](double value) { display->progress(value, true); };
    ImportWorkbook(book, database, allTables, callbacks, counts, &note);
    display->flush();
    database.close();
  } catch (const std::exception& error) {
    // Nothing of a failed import is kept, and the user is told so.
    ui::MsgBox(QString::fromStdString(importing ? ImportFailure(error.what()) : std::string(error.what())),
               ui::Buttons::OK);
    return;
  }
  ui::MsgBox(QString::fromStdString(ImportSummary(path, counts, note)), ui::Buttons::OK, ui::Icon::Information);
}

}  // namespace ruvx
