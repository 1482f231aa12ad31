// The window's document commands: Save and "&As" write the window's inputs to a document file,
// Load reads one back (also the pending document of a new window), field by field in file
// order, so that whatever a failing or older file does not hold keeps the window's value.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <new>
#include <variant>

#include "app/growing/DocumentFile.h"
#include "app/growing/EnvironmentFile.h"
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

// Texts and paths are kept in the file as 8-bit characters (Latin-1).
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }
std::string Bytes(const std::string& text) { return Bytes(QString::fromStdString(text)); }
QString FromBytes(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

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

DocumentVersion OwnVersion() { return kDocumentVersion; }

// The control a record is read into and written from.
using Control = std::variant<QLineEdit*, QCheckBox*, QRadioButton*>;

std::map<int, Control> RecordControls(const frmGrow& w) {
  std::map<int, Control> c;
  auto box = [&](int record, int field) { c[record] = w.InputCell(field); };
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
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
  }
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

void frmGrow::SaveDocument(const std::string& previousPath) {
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

  try {
    DocumentData d;
    d.setText(5, QORDAFileName);
    d.setFlag(6, Flags.MetricUnits);
    d.setFlag(7, Flags.BeefCattle);
    d.setWhole(8, Option13[0]->isChecked() ? 0 : Option13[1]->isChecked() ? 1 : 2);
    d.setFlag(14, Flags.UseImplants);
    d.setFlag(15, Flags.HolsteinBreed);
    d.setWhole(25, PeriodFeeds[0].ubound(2));
    // A box showing a converted value rounded stores the value whole.
    auto boxText = [this](const QLineEdit* box) {
      for (const auto& [field, kept] : ConvertedBoxes)
        if (InputCell(field) == box) return Bytes(InputValueText(field));
      return Bytes(box->text());
    };
    for (const auto& [record, control] : RecordControls(*this)) {
      if (auto* box = std::get_if<QLineEdit*>(&control)) d.setText(record, boxText(*box));
      else if (auto* check = std::get_if<QCheckBox*>(&control))
        d.setWhole(record, (*check)->checkState() == Qt::Checked ? 1 : 0);
      else d.setFlag(record, std::get<QRadioButton*>(control)->isChecked());
    }

    for (int record : kFileNameRecords) d.setText(record, FileNameToWrite(record, d.text(record)));

    GetAnimalDietInfo();
    const int32_t periods = PeriodCountOf(InputCell(5)->text().toStdString());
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
      for (long k = 1; k <= feeds.ubound(2); ++k) b.feeds.push_back({feeds(1, k), feeds(2, k), feeds(3, k)});
      d.periods.push_back(std::move(b));
    }
    WriteDocumentFile(DocumentPath, d, OwnVersion());
  } catch (const rt::Error& e) {
    // Nothing was replaced: the old file, if any, is whole.
    ui::MsgBox("The file '" + ui::FileNameText(DocumentPath) + "' could not be saved." + "\n\n" +
                   "   Code: " + QString::fromStdString(ErrorCode(e.number())) + "\n" +
                   "   Description: " + QString::fromStdString(e.description()),
               ui::Buttons::OK, ui::Icon::Critical);
    // The refused file does not become the document: the next Save writes what it wrote before.
    if (namedHere) {
      DocumentPath.clear();
      setWindowTitle(previousCaption);
    }
    return;
  }
  Main().UpdateFileMenu(DocumentPath);
  ui::MsgBox("File '" + ui::FileNameText(DocumentPath) + "' has been saved successfully", ui::Buttons::OK,
             ui::Icon::Information);
}

std::string frmGrow::FileNameToWrite(int record, const std::string& current) const {
  const auto name = DocumentNames.find(record);
  if (name == DocumentNames.end() || name->second.found != current) return current;
  // Saved into another folder, the given name would lead elsewhere: the path is written then.
  return BesideDocument(FromBytes(name->second.given), DocumentPath) == FromBytes(current) ? name->second.given
                                                                                          : current;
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
  IsLoading = true;
  ConvertedBoxes.clear();
  ConvertedPeriodCells.clear();
  DocumentNames.clear();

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
    if (d.has(5)) {
      std::string path = Bytes(BesideDocument(FromBytes(d.text(5)), DocumentPath));
      if (path != d.text(5)) DocumentNames[5] = {path, d.text(5)};
      std::string errText;
      if (FileExistsOrFind(path, true, errText)) {
        QORDAFileName = path;
        ReadDocumentRationFile();
      }
    }

    const std::map<int, Control> controls = RecordControls(*this);
    auto apply = [&](const RecordSpec& spec) {
      const int n = spec.number;
      const FieldValue& v = d.records.at(n);
      switch (n) {
        case 5: return;  // read above, before the rest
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
          if (v.whole < 0 || v.whole > 2) rt::Raise(340, "RUVX", "Control array element '" + std::to_string(v.whole) +
                                                                    "' doesn't exist (Option13)");
          Option13[static_cast<size_t>(v.whole)]->setChecked(true);
          return;
        case 14:
        case 15: {
          Check5[n == 14 ? 0 : 1]->setCheckState(v.flag ? Qt::Checked : Qt::Unchecked);
          (n == 14 ? UseImplants : HolsteinBreed) = v.flag;
          (n == 14 ? Flags.UseImplants : Flags.HolsteinBreed) = v.flag;
          return;
        }
        case 25: {
          if (v.whole > kMostFeedSlots) rt::Raise(rt::kOutOfMemory, "RUVX");
          try {
            for (auto& feeds : PeriodFeeds) feeds.redim(0, 3, 0, v.whole);
          } catch (const std::bad_alloc&) {
            rt::Raise(rt::kOutOfMemory, "RUVX");
          }
          // The period arrays take the count of InputCell(5), keeping their values.
          double count = 0;
          if (!rt::ParseNumber(InputCell(5)->text().toStdString(), count)) rt::Raise(rt::kTypeMismatch, "RUVX");
          const long last = rt::CLng(count);
          for (auto* a : {&PeriodDays, &PeriodAnimals}) a->redimPreserve(0, last);
          for (auto* a : {&PeriodBCS, &PeriodActivity, &PeriodHideCode, &PeriodRDMI, &PeriodME, &PeriodDietCost,
                          &PeriodNEm, &PeriodNEg})
            a->redimPreserve(0, last);
          return;
        }
        default: break;
      }
      const Control& control = controls.at(n);
      if (auto* box = std::get_if<QLineEdit*>(&control)) {
        const bool namesFile = n == 30 || n == 32 || n == 91;
        const QString text = namesFile ? BesideDocument(FromBytes(v.text), DocumentPath) : FromBytes(v.text);
        if (Bytes(text) != v.text) DocumentNames[n] = {Bytes(text), v.text};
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
    };

    for (const RecordSpec& spec : HeadRecords())
      if (d.has(spec.number)) apply(spec);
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
        for (int item = 0; item < 3; ++item) feeds(item + 1, static_cast<long>(k + 1)) = b.feeds[k][static_cast<size_t>(item)];
    }
    if (d.has(25) && static_cast<int32_t>(d.periods.size()) == reading.periodCount) SetAnimalDietGrid(true);
    for (const RecordSpec& spec : TailRecords())
      if (d.has(spec.number)) apply(spec);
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
  if (FileExistsOrFind(database, false, errText)) {
    // A failing refresh ends only itself: the document is loaded. A database that was refused
    // for what it holds, or whose statement the user cancelled, is named, so that the user
    // knows why no results show.
    try {
      RefreshDocumentResults();
    } catch (const rt::Error& e) {
      if (db::IsRefused(e) || db::IsCancelled(e))
        ui::MsgBox("The results of the allocation database '" + ui::FileNameText(database) +
                       "' were not refreshed.\n\n" + QString::fromStdString(e.description()),
                   ui::Buttons::OK, ui::Icon::Critical);
    }
    if (frmStatus::IsLoaded()) frmStatus::Unload();
  }
  IsLoading = false;
}

}  // namespace ruvx

namespace ruvx {

// ---- the files the document names, and its database's results ----

void frmGrow::ReadDocumentRationFile() {
  // QORDAFileName names a file that exists; a failure to read it is shown and the load goes on.
  LoadQORDAFile(QORDAFileName);
}

void frmGrow::ReadDocumentEnvironmentFile() {
  // An unnamed file leaves the flag false: English environment units. A file that fails to read
  // gives no message during a load.
  const QString named = InputCell(21)->text();
  if (!ui::CarriedWhole(named)) return;  // refused by the commands that use it
  const std::string path = ui::FileNameBytes(named);
  std::string found = path, errText;
  if (!path.empty() && !FileExistsOrFind(found, false, errText)) {
    // Named but gone (the box has been looked for under the data folder already): said now,
    // rather than at Calculate, and the grid keeps the document's own units, since no file
    // says otherwise.
    Option5[Flags.MetricUnits ? 0 : 1]->setChecked(true);
    ui::MsgBox(QString::fromStdString(EnvironmentFileNotFound(path)), ui::Buttons::OK, ui::Icon::Exclamation);
    return;
  }
  bool metric = false;
  ReadEnvironmentFile(path, metric, errText);
  Option5[metric ? 0 : 1]->setChecked(true);
}

void frmGrow::CheckDocumentFilePath(int field) { CheckInputFilePath(field); }

void frmGrow::RefreshDocumentResults() { UpdateDataResult(); }

}  // namespace ruvx
