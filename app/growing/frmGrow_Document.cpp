// The window's document commands: Save and "&As" write the window's inputs to a document file,
// Load reads one back (also the pending document of a new window), field by field in file
// order. A document opens whole: whatever a failing or older file does not hold takes the value
// of a new window, the files it names are read or said to be missing, and nothing of the
// document the window held before stays under the new name. Texts and file names go between
// the window and the file as the document's 8-bit characters; a file name read from the
// document is written back as the bytes it was while it still leads to the same file.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <new>
#include <set>
#include <variant>

#include "app/allocation/ResultViews.h"
#include "app/growing/DatabaseKeys.h"
#include "app/growing/DocumentFile.h"
#include "app/growing/EnvironmentFile.h"
#include "app/growing/PeriodGrid.h"
#include "app/growing/RationFile.h"
#include "app/growing/UnitConv.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/DocumentOpening.h"
#include "app/shell/FileLocation.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "app/shell/ProtectedFiles.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmStatus.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

namespace {

constexpr int kCaptionPathLength = 50;
constexpr int32_t kMostFeedSlots = 32767;
constexpr char kFilter[] = "All Files (*.*)|*.*|RVX Files(*.RVX)|*.RVX";

QString FromBytes(const std::string& bytes) { return TextOfDocumentBytes(bytes); }

// A file the document names by a relative path is looked for beside the document first, so
// that a document and the files it names can move together (the sample documents do).
QString BesideDocument(const QString& path, const std::string& documentPath) {
  if (path.isEmpty() || !QFileInfo(path).isRelative()) return path;
  const QFileInfo beside(QFileInfo(ui::FileNameText(documentPath)).dir(), path);
  return beside.exists() ? beside.absoluteFilePath() : path;
}

// The records that name a file: the ration-information file, the monthly environment file,
// the weather data file and the database.
constexpr int kFileNameRecords[] = {5, 30, 32, 91};
bool NamesFile(int record) { return record == 5 || record == 30 || record == 32 || record == 91; }

DocumentVersion OwnVersion() { return kDocumentVersion; }

// The control a record is read into and written from.
using Control = std::variant<QLineEdit*, QCheckBox*, QRadioButton*>;

// `fields`, when given, receives the InputCell field of each record held by one.
std::map<int, Control> RecordControls(const frmGrow& w, std::map<int, int>* fields = nullptr) {
  std::map<int, Control> c;
  auto box = [&](int record, int field) {
    c[record] = w.InputCell(field);
    if (fields) (*fields)[record] = field;
  };
  // Head: 5 to 8, 14, 15 and 25 are not controls.
  box(9, 9); box(10, 0); box(11, 48); box(12, 1); box(13, 5);
  c[16] = w.Check5[2]; c[17] = w.Check5[3];
  box(18, 2);
  c[19] = w.Check5[4];
  box(20, 3); box(21, 4); box(22, 51); box(23, 52); box(24, 10);
  // Tail.
  c[26] = w.Check27; c[27] = w.Option14[0]; c[28] = w.Option14[1];
  c[29] = w.Check13; box(30, 21); c[31] = w.Check12; box(32, 13);
  c[33] = w.Check9; c[34] = w.Check25; c[35] = w.Check10; c[36] = w.Check28;
  c[37] = w.Check6[0]; c[38] = w.Check6[2]; c[39] = w.Check6[1];
  for (int i = 0; i < 3; ++i) c[40 + i] = w.Option7[static_cast<size_t>(i)];
  for (int i = 0; i < 3; ++i) c[43 + i] = w.Check6[static_cast<size_t>(3 + i)];
  for (int i = 0; i < 8; ++i) box(46 + i, 22 + i);
  box(54, 33);
  const int endPointPrices[] = {30, 36, 60, 37, 57};
  for (int i = 0; i < 5; ++i) {
    c[55 + 2 * i] = w.Check7[static_cast<size_t>(i)];
    box(56 + 2 * i, endPointPrices[i]);
  }
  c[65] = w.Check14[0]; c[66] = w.Check14[1];
  box(67, 39); box(68, 38); box(69, 58);
  const int dressing[] = {49, 50, 59};
  for (int i = 0; i < 3; ++i) {
    c[70 + 2 * i] = w.Option8[static_cast<size_t>(i)];
    box(71 + 2 * i, dressing[i]);
  }
  for (int i = 0; i < 6; ++i) c[76 + i] = w.Option4[static_cast<size_t>(i)];
  c[82] = w.Check4;
  box(83, 56); box(84, 35); box(85, 55); box(86, 34);
  c[87] = w.Check3;
  box(88, 31); box(89, 32);
  c[90] = w.Check1; box(91, 40);
  c[92] = w.Option1[0]; c[93] = w.Text4;
  c[94] = w.Check23; c[95] = w.Check22; c[96] = w.Check24;
  for (int i = 0; i < 5; ++i) c[97 + i] = w.Option11[static_cast<size_t>(i)];
  box(102, 6); box(103, 7); box(104, 8);
  c[105] = w.Option1[1]; c[106] = w.Option2[0]; c[107] = w.Option2[1];
  c[108] = w.Text1; c[109] = w.Text2;
  for (int i = 0; i < 5; ++i) c[110 + i] = w.Option3[static_cast<size_t>(i)];
  c[115] = w.Check19;
  for (int i = 0; i < 5; ++i) c[116 + i] = w.Check15[static_cast<size_t>(i)];
  c[121] = w.Check18; c[122] = w.Text5; c[123] = w.Text6; c[124] = w.Check20; c[125] = w.Text7;
  for (int i = 0; i < 4; ++i) c[126 + i] = w.Check16[static_cast<size_t>(i)];
  c[130] = w.Option9[0]; c[131] = w.Option9[1];
  c[132] = w.Check29;
  for (int i = 0; i < 5; ++i) c[133 + i] = w.Option10[static_cast<size_t>(i)];
  c[138] = w.Text8; c[139] = w.Check2; c[140] = w.Check8; c[141] = w.Check11; c[142] = w.Text3;
  c[143] = w.Check17; c[144] = w.Check30; c[145] = w.Check31; c[146] = w.Check33; c[147] = w.Check34;
  c[148] = w.Check21; c[149] = w.Option12[0]; c[150] = w.Option12[1];
  return c;
}

// An option button set to false is cleared even when it is its group's selected member, as the
// file says; the next true member of the group selects itself.
void SetOption(QRadioButton* option, bool value) {
  if (value) {
    option->setChecked(true);
  } else if (option->isChecked()) {
    // An exclusive set keeps its selected member: it lets go of it for this one change.
    QButtonGroup* group = option->group();
    if (group) group->setExclusive(false);
    else option->setAutoExclusive(false);
    option->setChecked(false);
    if (group) group->setExclusive(true);
    else option->setAutoExclusive(true);
  }
}

// The caption of a text box that is no InputCell, as Calculate names it.
QString OtherBoxCaption(const frmGrow& w, const QLineEdit* box) {
  const std::pair<const QLineEdit*, const QLabel*> labelled[] = {{w.Text1, w.Label2}, {w.Text2, w.Label3},
                                                                 {w.Text3, w.Label7}, {w.Text4, w.Label8},
                                                                 {w.Text7, w.Label11}, {w.Text8, w.Label12}};
  for (const auto& [text, label] : labelled)
    if (text == box) return label->text();
  if (box == w.Text5 || box == w.Text6) return w.Label9->text() + ", " + box->toolTip();
  return box->objectName();
}

// The options of Option1, Option11 and Option2: only a true field acts.
bool IsClickOption(int record) { return record == 92 || (record >= 97 && record <= 101) || (record >= 105 && record <= 107); }

std::string ErrorCode(int number) { return rt::Str(number); }

}  // namespace

void frmGrow::ConnectDocumentCommands() {
  connect(Load, &QPushButton::clicked, this, [this] { LoadDocument(); });
  connect(Save, &QPushButton::clicked, this, [this] { SaveDocument(); });
  connect(SaveAs, &QPushButton::clicked, this, [this] { SaveDocumentAs(); });
}

// ---- saving ----

bool frmGrow::DocumentRecordsOfWindow(DocumentData& d, RefusedValue* refused) const {
  d.setFlag(6, Flags.MetricUnits);
  d.setFlag(7, Flags.BeefCattle);
  d.setWhole(8, Option13[0]->isChecked() ? 0 : Option13[1]->isChecked() ? 1 : 2);
  d.setFlag(14, Flags.UseImplants);
  d.setFlag(15, Flags.HolsteinBreed);
  d.setWhole(25, PeriodFeeds[0].ubound(2));
  auto refuse = [&](const QString& what, const QString& text, const std::string& reason, QWidget* control) {
    if (refused) *refused = RefusedValue{DocumentValueRefused(what, text, reason), control};
    return false;
  };
  std::map<int, int> fields;
  for (const auto& [record, control] : RecordControls(*this, &fields)) {
    if (auto* check = std::get_if<QCheckBox*>(&control)) {
      d.setWhole(record, (*check)->checkState() == Qt::Checked ? 1 : 0);
    } else if (auto* option = std::get_if<QRadioButton*>(&control)) {
      d.setFlag(record, (*option)->isChecked());
    } else if (!NamesFile(record)) {
      // The names of files are written by FileNameToWrite once the document's own name is known.
      QLineEdit* box = std::get<QLineEdit*>(control);
      const auto field = fields.find(record);
      // A box showing a converted value rounded stores the value whole.
      const QString text =
          field != fields.end() ? QString::fromStdString(InputValueText(field->second)) : box->text();
      const QString caption = field != fields.end() ? InputCaption(field->second) : OtherBoxCaption(*this, box);
      std::string bytes, fault;
      if (!DocumentBytesOfText(text, bytes, fault))
        return refuse(DocumentBoxName(caption, TabPathOf(box)), text, fault, box);
      if (record == 13) {
        fault = PeriodCountFault(bytes);
        if (!fault.empty()) return refuse(DocumentBoxName(caption, TabPathOf(box)), text, fault, box);
      }
      d.setText(record, bytes);
    }
  }
  // The feeds of the periods the document holds.
  const int32_t periods = PeriodCountOf(d.text(13));
  for (int32_t p = 1; p <= periods && p < static_cast<int32_t>(PeriodFeeds.size()); ++p) {
    const auto& feeds = PeriodFeeds[static_cast<size_t>(p)];
    for (long k = 1; k <= feeds.ubound(2); ++k)
      for (int item = kFeedName; item <= kFeedCost; ++item) {
        const QString text = QString::fromStdString(feeds(item, k));
        std::string bytes, fault;
        if (!DocumentBytesOfText(text, bytes, fault)) return refuse(PeriodFeedsName(p), text, fault, Command1);
      }
  }
  return true;
}

void frmGrow::RefuseDocumentValue(const RefusedValue& refused) {
  if (refused.control) ShowTabsOf(refused.control);
  ui::MsgBox(refused.message, ui::Buttons::OK, ui::Icon::Critical);
  if (refused.control) refused.control->setFocus();
}

void frmGrow::SaveDocument(const std::string& previousPath) {
  // Edits of the environment grid that no file keeps are saved to their file, or let go, first.
  if (!KeepEnvironmentEdits()) return;
  // A value the document cannot hold is named before any file is chosen or written.
  DocumentData d;
  RefusedValue refused;
  if (!DocumentRecordsOfWindow(d, &refused)) {
    RefuseDocumentValue(refused);
    return;
  }

  // A name chosen here is the document's only once its file is written.
  const bool namedHere = DocumentPath.empty();
  const QString previousCaption = windowTitle();
  if (namedHere) {
    ui::FileRequest request;
    request.kind = ui::FileRequest::Kind::Save;
    request.title = "Save RUVX File";
    request.filter = kFilter;
    request.filterIndex = 2;
    request.initialFolder = ui::FileNameText(DialogStartFolder(previousPath));
    QString name = ui::FileDialog(request);
    if (name.isEmpty()) return;
    // A name typed without an extension gets the documents' own.
    if (QFileInfo(name).suffix().isEmpty()) name += ".RVX";
    const std::optional<std::string> named = ChosenFileBytes(name);
    if (!named) return;
    // Written over the template or an open database, the document would leave no database there.
    if (RefuseToWrite(*named, this)) return;
    if (QFile::exists(name) &&
        ui::MsgBox("The file '" + name + "' already exists!" + "\n" + "Do you want to overwrite it?", ui::Buttons::YesNo,
                   ui::Icon::Question, {}, 2) != ui::Answer::Yes)
      return;
    DocumentPath = *named;
    // The caption names the document under its new name, shortened when it is long.
    const QString shown = DocumentPath.size() > static_cast<size_t>(kCaptionPathLength)
                              ? ui::FileNameText(ShortenPath(DocumentPath, kCaptionPathLength))
                              : name;
    setWindowTitle("RUVX - Growing/Finishing Cattle (" + shown + ")");
  }
  // The refused file does not become the document: the next Save writes what it wrote before.
  auto forgetName = [&] {
    if (namedHere) {
      DocumentPath.clear();
      setWindowTitle(previousCaption);
    }
  };

  // The names of files, now that the document's folder is known.
  for (int record : kFileNameRecords) {
    std::string bytes;
    if (!FileNameToWrite(record, bytes, &refused)) {
      forgetName();
      RefuseDocumentValue(refused);
      return;
    }
    d.setText(record, bytes);
  }

  try {
    GetAnimalDietInfo();
    const int32_t periods = PeriodCountOf(d.text(13));
    for (int32_t p = 1; p <= periods; ++p) {
      if (p >= static_cast<int32_t>(PeriodFeeds.size())) rt::Raise(rt::kSubscriptOutOfRange, "RUVX");
      PeriodBlock b;
      b.number = p;
      b.days = PeriodDays(p);
      b.me = PeriodME(p);
      b.dietCost = PeriodDietCost(p);
      b.animals = PeriodAnimals(p);
      b.rdmi = PeriodRDMI(p);
      b.bcs = PeriodBCS(p);
      b.activity = PeriodActivity(p);
      b.hideCode = PeriodHideCode(p);
      const auto& feeds = PeriodFeeds[static_cast<size_t>(p)];
      for (long k = 1; k <= feeds.ubound(2); ++k) {
        std::array<std::string, 3> feed;
        std::string fault;
        for (int item = kFeedName; item <= kFeedCost; ++item)
          DocumentBytesOfText(QString::fromStdString(feeds(item, k)), feed[static_cast<size_t>(item - 1)], fault);
        b.feeds.push_back(std::move(feed));
      }
      d.periods.push_back(std::move(b));
    }
    WriteDocumentFile(DocumentPath, d, OwnVersion());
  } catch (const rt::Error& e) {
    // Nothing was replaced: the old file, if any, is whole.
    ui::MsgBox("The file '" + ui::FileNameText(DocumentPath) + "' could not be saved." + "\n\n" +
                   "   Code: " + QString::fromStdString(ErrorCode(e.number())) + "\n" +
                   "   Description: " + QString::fromStdString(e.description()),
               ui::Buttons::OK, ui::Icon::Critical);
    forgetName();
    return;
  }
  Main().UpdateFileMenu(DocumentPath);
  ui::MsgBox("File '" + ui::FileNameText(DocumentPath) + "' has been saved successfully", ui::Buttons::OK,
             ui::Icon::Information);
}

bool frmGrow::FileNameToWrite(int record, std::string& bytes, RefusedValue* refused) const {
  const int field = record == 30 ? 21 : record == 32 ? 13 : record == 91 ? kDatabaseBox : -1;
  const QString current = field < 0 ? QString::fromStdString(QORDAFileName) : InputCell(field)->text();
  // The name as the document gave it, while the window still names the file it led to and it
  // leads there from the document's folder (saved into another folder it would lead elsewhere).
  const auto name = DocumentNames.find(record);
  if (name != DocumentNames.end() && name->second.found == current.toStdString() &&
      BesideDocument(FromBytes(name->second.given), DocumentPath) == current) {
    bytes = name->second.given;
    return true;
  }
  std::string fault;
  if (DocumentBytesOfText(current, bytes, fault)) return true;
  if (refused) {
    QWidget* box = field < 0 ? nullptr : InputCell(field);
    const QString what =
        field < 0 ? QString(kRationFileNameHeld) : DocumentBoxName(InputCaption(field), TabPathOf(box));
    *refused = RefusedValue{DocumentValueRefused(what, current, fault), box};
  }
  return false;
}

void frmGrow::SaveDocumentAs() {
  if (DocumentPath.empty()) {
    SaveDocument();
    return;
  }
  const std::string previous = DocumentPath;
  DocumentPath.clear();
  SaveDocument(previous);
  if (DocumentPath.empty()) DocumentPath = previous;
}

// ---- loading ----

void frmGrow::LoadDocument() {
  CommandRunning running(*this);
  const std::string previousPath = DocumentPath;
  const QString previousCaption = windowTitle();
  if (!PendingFilePath.empty()) {
    DocumentPath = PendingFilePath;
    PendingFilePath.clear();
  } else {
    if (!DocumentPath.empty()) {
      const bool portuguese = QLocale::system().name() == "pt_BR";
      if (ui::MsgBox(portuguese ? "Confirma salvar esse arquivo?" : "Do you want to save this file?",
                     ui::Buttons::YesNo) == ui::Answer::Yes)
        SaveDocumentAs();
    }
    ui::FileRequest request;
    request.kind = ui::FileRequest::Kind::Open;
    request.title = "Open RUVX File";
    request.filter = kFilter;
    request.filterIndex = 2;
    request.initialFolder = ui::FileNameText(DialogStartFolder(DocumentPath));
    const QString name = ui::FileDialog(request);
    if (name.isEmpty()) return;
    // The environment grid's edits belong to the document that goes: asked about before they
    // are replaced (not again when the save just asked).
    if (!KeepEnvironmentEdits()) return;
    const std::optional<std::string> named = ChosenFileBytes(name);
    if (!named) return;
    DocumentPath = *named;
  }

  std::optional<ui::WaitCursor> wait(std::in_place);
  const DocumentReading reading = ReadDocumentFile(DocumentPath);
  if (reading.notGrowing) {
    // Nothing was read, so the window keeps its document's name and caption: a later Save
    // writes that document and never the refused file.
    DocumentPath = previousPath;
    setWindowTitle(previousCaption);
    wait.reset();
    ui::MsgBox(kNotAGrowingDocument, ui::Buttons::OK, ui::Icon::Information);
    return;
  }
  // From here on the window holds this file's fields and its Save writes this file, also when
  // the reading fails part-way, so the caption names it.
  if (DocumentPath.size() > static_cast<size_t>(kCaptionPathLength))
    setWindowTitle(QString("Growing/Finishing Cattle (") +
                   ui::FileNameText(ShortenPath(DocumentPath, kCaptionPathLength)) + ")");
  else
    setWindowTitle(DocumentCaption(ui::FileNameText(DocumentPath)));
  ClearDocumentResults();
  IsLoading = true;
  ConvertedBoxes.clear();
  ConvertedPeriodCells.clear();
  DocumentNames.clear();
  // Not kept in a document: an option of the window, which a document opens without, and the
  // mark that the window's options changed since its database was calculated.
  Check32->setCheckState(NewWindowCheck32);
  NeedsCalculation = false;

  // Every record is applied from the file or, where the file lacks it (an older version, a
  // file that ends early), from a new window's records: nothing of the window's former document
  // stays under this one's name.
  std::set<int> applied;
  try {
    const DocumentData& d = reading.data;
    // The version is known once the field after it, record 5, is read.
    if (d.has(5)) {
      const DocumentVersion v = d.version;
      if (v != OwnVersion())
        ui::MsgBox("This file is being converted from version " + QString::number(v.major) + "." +
                       QString::number(v.minor) + "." + QString::number(v.revision) +
                       " to current version. Please check all the inputs after conversion is done and save the file.",
                   ui::Buttons::OK, ui::Icon::Information);
    }
    for (const RecordSpec& spec : HeadRecords())
      if (d.has(spec.number)) {
        ApplyDocumentRecord(spec.number, d.records.at(spec.number), true);
        applied.insert(spec.number);
      }
    for (const PeriodBlock& b : d.periods) {
      const long p = b.number;
      PeriodDays(p) = b.days;
      PeriodME(p) = b.me;
      PeriodDietCost(p) = b.dietCost;
      PeriodAnimals(p) = b.animals;
      PeriodRDMI(p) = b.rdmi;
      PeriodBCS(p) = b.bcs;
      PeriodActivity(p) = b.activity;
      PeriodHideCode(p) = b.hideCode;
      auto& feeds = PeriodFeeds[static_cast<size_t>(p)];
      for (size_t k = 0; k < b.feeds.size(); ++k)
        for (int item = 0; item < 3; ++item)
          feeds(item + 1, static_cast<long>(k + 1)) = FromBytes(b.feeds[k][static_cast<size_t>(item)]).toStdString();
    }
    if (d.has(25)) SetAnimalDietGrid(true);
    for (const RecordSpec& spec : TailRecords())
      if (d.has(spec.number)) {
        ApplyDocumentRecord(spec.number, d.records.at(spec.number), true);
        applied.insert(spec.number);
      }
    ApplyNewWindowRecords(applied);
    if (reading.error) throw *reading.error;
    // A unit-bearing value stored whole (converted by the Unit switch before the save) is shown
    // rounded as the switch shows it, and kept whole.
    for (const FieldConversion& f : InputFieldConversions()) {
      double value = 0;
      const std::string text = InputCell(f.field)->text().toStdString();
      if (rt::ParseNumber(text, value) && rt::Val(rt::Format(value, "0.00")) != value)
        ShowBoxValue(f.field, value, text, Flags.MetricUnits, true);
    }
  } catch (const rt::Error& e) {
    ApplyNewWindowRecords(applied);
    wait.reset();
    ui::MsgBox("The file '" + ui::FileNameText(DocumentPath) + "' is not a RUVX file or is a wrong version." +
                   "\n\n" + "   Code: " + QString::fromStdString(ErrorCode(e.number())) + "\n" +
                   "   Description: " + QString::fromStdString(e.description()) + "\n" +
                   "   Source: " + QString::fromStdString(e.source()),
               ui::Buttons::OK, ui::Icon::Critical);
    IsLoading = false;
    return;
  }

  Main().UpdateFileMenu(DocumentPath);
  // A name that cannot be carried whole is refused by the commands that use it.
  const QString databaseName = InputCell(40)->text();
  std::string database = ui::CarriedWhole(databaseName) ? ui::FileNameBytes(databaseName) : std::string();
  std::string errText;
  if (!FileExistsOrFind(database, false, errText)) {
    // The result grid shows no other document's database.
    Adodc1->ConnectionString.clear();
    try {
      Adodc1->Refresh();
    } catch (const rt::Error&) {
    }
  } else {
    // A failing refresh ends only itself: the document is loaded. A database that was refused
    // for what it holds (a pen number held twice among it), whose statement the user cancelled,
    // or whose allocation could not be stored, is named, so that the user knows why no results
    // show.
    try {
      RefreshDocumentResults();
    } catch (const rt::Error& e) {
      if (db::IsRefused(e) || db::IsCancelled(e) || db::IsNotStored(e) || e.number() == kKeyHeldTwice)
        ui::MsgBox("The results of the allocation database '" + ui::FileNameText(database) +
                       "' were not refreshed.\n\n" + QString::fromStdString(e.description()),
                   ui::Buttons::OK, ui::Icon::Critical);
    }
    if (frmStatus::IsLoaded()) frmStatus::Unload();
  }
  IsLoading = false;
}

void frmGrow::ApplyDocumentRecord(int n, const FieldValue& v, bool fromFile) {
  switch (n) {
    case 5: {
      // The ration-information file: read when found, else the window holds none and says so.
      ClearRationGroups();
      if (v.text.empty()) return;
      std::string path = BesideDocument(FromBytes(v.text), DocumentPath).toStdString();
      if (fromFile) DocumentNames[5] = {path, v.text};
      // Named, found or not, so that Save writes the document's own name back.
      QORDAFileName = path;
      std::string errText;
      if (!FileExistsOrFind(path, true, errText)) {
        ui::MsgBox(QString::fromStdString(RationFileNotFound(QORDAFileName)), ui::Buttons::OK, ui::Icon::Exclamation);
        return;
      }
      QORDAFileName = path;
      ReadDocumentRationFile();
      return;
    }
    case 6:
      // The option is selected either way, so that a window switched before the load
      // shows the file's units (relabelled, as IsLoading is set) and keeps them as its own.
      Flags.MetricUnits = MetricUnits = v.flag;
      Unit[v.flag ? 0 : 1]->setChecked(true);
      return;
    case 7:
      Flags.BeefCattle = BeefCattle = v.flag;
      Option6[v.flag ? 0 : 1]->setChecked(true);
      return;
    case 8:
      if (v.whole < 0 || v.whole > 2)
        rt::Raise(340, "RUVX", "Control array element '" + std::to_string(v.whole) + "' doesn't exist (Option13)");
      Option13[static_cast<size_t>(v.whole)]->setChecked(true);
      return;
    case 14:
    case 15:
      Check5[n == 14 ? 0 : 1]->setCheckState(v.flag ? Qt::Checked : Qt::Unchecked);
      (n == 14 ? UseImplants : HolsteinBreed) = v.flag;
      (n == 14 ? Flags.UseImplants : Flags.HolsteinBreed) = v.flag;
      return;
    case 25: {
      if (v.whole > kMostFeedSlots) rt::Raise(rt::kOutOfMemory, "RUVX");
      try {
        for (auto& feeds : PeriodFeeds) feeds.redim(0, 3, 0, v.whole);
      } catch (const std::bad_alloc&) {
        rt::Raise(rt::kOutOfMemory, "RUVX");
      }
      // The period arrays take the count of InputCell(5) and a new window's periods, which the
      // document's blocks then replace.
      double count = 0;
      if (!rt::ParseNumber(InputCell(5)->text().toStdString(), count)) rt::Raise(rt::kTypeMismatch, "RUVX");
      const long last = rt::CLng(count);
      for (auto* a : {&PeriodDays, &PeriodAnimals}) a->redim(0, last);
      for (auto* a : {&PeriodBCS, &PeriodActivity, &PeriodHideCode, &PeriodRDMI, &PeriodME, &PeriodDietCost,
                      &PeriodNEm, &PeriodNEg})
        a->redim(0, last);
      for (const PeriodBlock& b : NewWindowRecords.periods) {
        if (b.number < 1 || b.number > last) continue;
        PeriodDays(b.number) = b.days;
        PeriodAnimals(b.number) = b.animals;
        PeriodME(b.number) = b.me;
        PeriodDietCost(b.number) = b.dietCost;
        PeriodRDMI(b.number) = b.rdmi;
        PeriodBCS(b.number) = b.bcs;
        PeriodActivity(b.number) = b.activity;
        PeriodHideCode(b.number) = b.hideCode;
      }
      return;
    }
    default: break;
  }
  const std::map<int, Control> controls = RecordControls(*this);
  const auto found = controls.find(n);
  if (found == controls.end()) return;
  const Control& control = found->second;
  if (auto* box = std::get_if<QLineEdit*>(&control)) {
    const QString text = NamesFile(n) ? BesideDocument(FromBytes(v.text), DocumentPath) : FromBytes(v.text);
    if (NamesFile(n) && fromFile) DocumentNames[n] = {text.toStdString(), v.text};
    (*box)->setText(text);
  } else if (auto* check = std::get_if<QCheckBox*>(&control)) {
    (*check)->setCheckState(v.whole != 0 ? Qt::Checked : Qt::Unchecked);
  } else {
    QRadioButton* option = std::get<QRadioButton*>(control);
    if (!IsClickOption(n)) {
      SetOption(option, v.flag);
    } else if (v.flag) {
      // Selecting a member runs its click action; one already selected is clicked anew.
      const bool already = option->isChecked();
      option->setChecked(true);
      if (already) {
        if (n == 92 || n == 105) Option1_Click(n == 92 ? 0 : 1);
        else if (n >= 106) Option2_Click(n - 106);
        else Option11_Click(n - 97);
      }
    }
  }
  if (n == 30) {
    CheckDocumentFilePath(21);
    ReadDocumentEnvironmentFile();
  } else if (n == 91) {
    CheckDocumentFilePath(40);
  } else if (n == 121) {
    Check18_Click();
  } else if (n == 148) {
    Check21_Click();
  }
}

void frmGrow::ApplyNewWindowRecords(std::set<int>& applied) {
  const bool periodsApplied = applied.count(25) > 0;
  for (const auto* table : {&HeadRecords(), &TailRecords()})
    for (const RecordSpec& spec : *table) {
      if (applied.count(spec.number)) continue;
      applied.insert(spec.number);
      // A new window names no files of a document.
      FieldValue value = NewWindowRecords.records.count(spec.number) ? NewWindowRecords.records.at(spec.number)
                                                                     : FieldValue{};
      if (NamesFile(spec.number)) value.text.clear();
      try {
        ApplyDocumentRecord(spec.number, value, false);
      } catch (const rt::Error&) {
        // A new window's value that does not apply leaves the control as the file left it.
      }
    }
  if (!periodsApplied) {
    try {
      SetAnimalDietGrid(true);
    } catch (const rt::Error&) {
    }
  }
}

}  // namespace ruvx

namespace ruvx {

// ---- the files the document names, and its database's results ----

void frmGrow::ReadDocumentRationFile() {
  // QORDAFileName names a file that exists; a failure to read it is shown, the window then holds
  // no groups, and the load goes on.
  LoadQORDAFile(QORDAFileName);
}

void frmGrow::ReadDocumentEnvironmentFile() {
  // The grid holds this document's months or none: a file that is unnamed, missing or refused
  // leaves it empty (a run then stops at Calculate), never with the months it held before.
  SetEnvironmentGridCells(EnvironmentCells{});
  EnvironmentAsRead = EnvironmentCells{};
  const QString named = InputCell(21)->text();
  if (!ui::CarriedWhole(named)) return;  // refused by the commands that use it
  const std::string path = ui::FileNameBytes(named);
  std::string found = path, errText;
  if (path.empty()) {
    // An unnamed file leaves the flag false: English environment units.
    Option5[1]->setChecked(true);
    return;
  }
  if (!FileExistsOrFind(found, false, errText)) {
    // Named but gone (the box has been looked for under the data folder already): said now,
    // rather than at Calculate, and the grid keeps the document's own units, since no file
    // says otherwise.
    Option5[Flags.MetricUnits ? 0 : 1]->setChecked(true);
    ui::MsgBox(QString::fromStdString(EnvironmentFileNotFound(path)), ui::Buttons::OK, ui::Icon::Exclamation);
    return;
  }
  bool metric = false;
  if (!ReadEnvironmentFile(found, metric, errText)) {
    Option5[Flags.MetricUnits ? 0 : 1]->setChecked(true);
    ui::MsgBox(QString::fromStdString(errText), ui::Buttons::OK, ui::Icon::Exclamation);
    return;
  }
  Option5[metric ? 0 : 1]->setChecked(true);
}

void frmGrow::CheckDocumentFilePath(int field) { CheckInputFilePath(field); }

void frmGrow::RefreshDocumentResults() { UpdateDataResult(); }

}  // namespace ruvx
