// The growing/finishing window: one document of the program, a child of the main window's
// multiple-document area. It holds the inputs of one group of cattle, the individual
// management database of the group, economics and end points, the monthly environment and the
// model settings. Controls keep the names and indices by which every part of the program
// addresses them (InputCell(field), Check5[i], Option1[i], ...); each concern's handlers live in
// a file of their own (frmGrow_*.cpp).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/growing/AdjustedFinalWeight.h"
#include "app/growing/DocumentFile.h"
#include "app/growing/EnvironmentFile.h"
#include "app/growing/NumberRule.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/WaitCursor.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace ui { class FlexGrid; }

namespace ruvx {

class frmRUVX;
class frmInfo;
struct DatabaseRunInputs;

class frmGrow : public QWidget {
  Q_OBJECT
 public:
  // Makes the window in the main window's document area and runs its load: it lays itself out,
  // reads the settings file, shows itself and, when PendingFilePath is set, loads that
  // document. A non-empty `pendingPath` is put into PendingFilePath first (the same road as
  // File > Open).
  explicit frmGrow(frmRUVX& main, const QString& pendingPath = {});

  frmRUVX& Main() const { return main_; }
  // The document-area frame that holds this window.
  QMdiSubWindow* SubWindow() const { return subWindow_; }

  // ---- controls addressed by field number or index; a missing element raises 340 ----
  QLineEdit* InputCell(int field) const;
  QLabel* LabelCell(int index) const;
  // The field of the Database box (the allocation database of the Individual Management tab).
  static constexpr int kDatabaseBox = 40;

  // ---- routines other parts of the program call ----
  // One value between metric and English units by the window's ModelSettings (kinds 0 to 7).
  double UnitConv(const rt::Variant& value, int16_t kind) const;
  // Appends a line and CR LF to the report box.
  void Report(const QString& line);
  // The report box's text, lines ending in CR LF.
  QString ReportText() const;
  // The result grid with its title row only, titled by the window's units.
  void SetResultGridLabels();
  // Lays out the period grid for the count of InputCell(5); with `fill`, writes the period
  // arrays into it.
  void SetAnimalDietGrid(bool fill);
  // Reads the period grid into the period arrays, with the net energies derived from ME.
  void GetAnimalDietInfo();
  // Titles and month names of the monthly environment grid for the units of Option5.
  void SetEnvironmentGrid();
  // The settings tab: lays out Fg3 and reads the settings file into ModelSettings and the grid.
  void SetSettings();
  void ApplySettings();     // "Apply settings": the grid's values into ModelSettings
  void SaveSettingsFile();  // "Save settings": apply, then write the settings file
  void EnableSettingsEditing();
  // The unit switches.
  void SwitchUnits(int index);
  // A value the Unit switch converted keeps its full precision while its box or period-grid
  // cell shows it rounded; a box or cell that still shows the rounded text reads as the kept
  // value, one the user retyped reads as typed. A document load forgets them all.
  // A box also keeps the text it was converted from, as typed (or as the document held it),
  // with its units: every switch converts from that text, and back in its units the box stands
  // for exactly that text, so that switching there and back saves what the user typed.
  struct ShownValue {
    QString shown;
    double value = 0;
    std::string typed;  // empty when the text read as no number
    bool typedMetric = true;
  };
  std::map<int, ShownValue> ConvertedBoxes;                        // by InputCell field
  std::map<std::pair<int, int>, ShownValue> ConvertedPeriodCells;  // by FG1 (row, column)
  // The settings grid shows each value read from the settings file to four decimals; a cell
  // that still shows that text applies the value whole (1.609344, not 1.6093).
  std::map<int, ShownValue> ShownSettings;  // by ModelSettings index
  // The text the run and the document take from InputCell(field): its kept value when the box
  // still shows the rounded text, else the box's text.
  std::string InputValueText(int field) const;
  // Shows `value` in the box rounded to two decimals ("0.00") and keeps it whole, with the text
  // `typed` in metric or English units (`typedMetric`) that it stands for. With `quietly` the
  // box's change handler does not run.
  void ShowBoxValue(int field, double value, const std::string& typed, bool typedMetric, bool quietly = false);
  // A period-grid cell as a number: its kept value, or the text read with ToDouble.
  double PeriodCellValue(int row, int column) const;
  // Shows `value` in the ME (7) or diet-cost (8) cell of a period row rounded and keeps it whole.
  void ShowPeriodCellValue(int row, int column, double value);
  void NoteUnitRightClick(int index, Qt::MouseButton button);
  void SwitchEnvironmentUnits(int index);
  // The window's calculation log, made on first use.
  frmInfo& CalculationLog();

  // The implant-strategy table, shown at the first tick of "Implants?" in a window; set by the
  // part of the program that provides the table.
  static std::function<void()> ShowImplantStrategies;

  // ---- unit and animal-type settings of this window ----
  // Written where the program-wide flags of ProgramState.h are written (the window's load, the
  // loading of a document, the Unit switch, Option6 and Check5), so they always follow this
  // window's own option controls: Unit(0) "Metric", Option6(0) "Beef" and (1) "Dairy", Check5(0)
  // "Implants?", (1) "Holstein breed?" and (2) "Ionophore?". The window's run, reports,
  // printouts and document read these and never the program-wide flags, which follow whichever
  // window changed last.
  struct UnitAndAnimalFlags {
    bool MetricUnits = true;
    bool BeefCattle = true;
    bool DairyCattle = false;
    bool UseImplants = false;
    bool HolsteinBreed = false;
    bool UseIonophore = false;
  };
  UnitAndAnimalFlags Flags;
  const UnitAndAnimalFlags& OwnFlags() const { return Flags; }

  // ---- window state ----
  rt::DoubleArray ModelSettings;
  rt::Array<int32_t> PeriodDays, PeriodAnimals;
  rt::DoubleArray PeriodBCS, PeriodActivity, PeriodHideCode, PeriodRDMI;
  rt::DoubleArray PeriodME, PeriodDietCost, PeriodNEm, PeriodNEg;
  // PeriodFeeds[period](field, slot): periods 0 to 15, fields 0 to 3, slots 0 to S.
  std::array<rt::Array<std::string>, 16> PeriodFeeds;
  std::string QORDAFileName;
  std::string DocumentPath;
  // The files the loaded document names (records 5, 30, 32 and 91): the path the name led to,
  // which the window uses, and the name as the document gave it, its bytes as they were, which
  // Save writes back while the window still names that path and the name still leads there from
  // the document's folder, so that a document and its files can move together.
  struct GivenFileName {
    std::string found;
    std::string given;
  };
  std::map<int, GivenFileName> DocumentNames;  // by record
  bool IsLoading = false;
  bool NeedsCalculation = false;
  bool UnitSwitchWithoutConversion = false;
  bool ImplantAdviceShown = false;
  double FirstSimulationDate = 0;  // a date serial; set by the group simulation
  // The log deletes itself when the user closes it; the next line makes a new one.
  QPointer<frmInfo> CalculationLogWindow;

  // ---- buttons under the tabs ----
  QPushButton *Load = nullptr, *Save = nullptr, *SaveAs = nullptr, *Print = nullptr, *Return = nullptr;

  // ---- tabs ----
  QTabWidget *SSTab1 = nullptr, *SSTab2 = nullptr, *SSTab3 = nullptr, *SSTab4 = nullptr;

  // ---- "Group Management" ----
  QPushButton* Calculate = nullptr;
  std::array<QCheckBox*, 5> Check5{};        // Implants?, Holstein breed?, Ionophore?, iBW Shrunk?, AFBW Shrunk?
  std::array<QRadioButton*, 2> Unit{};       // Metric, English
  std::array<QRadioButton*, 2> Option6{};    // Beef, Dairy
  std::array<QRadioButton*, 3> Option13{};   // Bull, Steer, Heifer
  ui::FlexGrid* FG1 = nullptr;
  QLineEdit* TxtEditBox = nullptr;
  QCheckBox *Check27 = nullptr, *Check32 = nullptr;
  QGroupBox* FrameSummary = nullptr;         // holds Option14
  std::array<QRadioButton*, 2> Option14{};   // Short summary, Long summary
  QPushButton* Command1 = nullptr;
  QListWidget* QORDAList = nullptr;
  QToolButton *Command11 = nullptr, *Command12 = nullptr, *Command13 = nullptr, *Command20 = nullptr;
  ui::FlexGrid* ResultGrid = nullptr;
  QCheckBox* Check1 = nullptr;
  std::array<QPushButton*, 2> Copy{};
  QLabel* LabelResult3 = nullptr;            // LabelResult(3)
  QPlainTextEdit* DTFText = nullptr;
  QPlainTextEdit* ResultReport = nullptr;
  QPushButton* View = nullptr;

  // ---- "Individual Management" ----
  QLabel* Label1 = nullptr;
  QToolButton *NewDatabase = nullptr, *BrowseDataBaseFile = nullptr;
  QToolButton *Command4 = nullptr, *Command9 = nullptr, *Command6 = nullptr, *Command15 = nullptr,
              *Command3 = nullptr, *Command8 = nullptr, *Command5 = nullptr, *Command10 = nullptr,
              *Command7 = nullptr;
  QTableView* DataResult = nullptr;
  QPushButton *Command22 = nullptr, *Command17 = nullptr, *Command2 = nullptr, *Command16 = nullptr,
              *Command23 = nullptr, *Compact = nullptr;
  // "Type"
  std::array<QRadioButton*, 2> Option1{};    // Gain projection, Feed requirement
  QGroupBox *FrameGainProjection = nullptr, *FrameFeedRequirement = nullptr, *FrameEndPoint = nullptr,
            *FrameInterpolation = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* Text4 = nullptr;
  QCheckBox *Check23 = nullptr, *Check22 = nullptr, *Check24 = nullptr;
  std::array<QRadioButton*, 5> Option11{};
  std::array<QRadioButton*, 2> Option2{};
  QLabel *Label2 = nullptr, *Label3 = nullptr;
  QLineEdit *Text1 = nullptr, *Text2 = nullptr;
  std::array<QRadioButton*, 5> Option3{};
  QCheckBox* Check19 = nullptr;
  // "Output"
  std::array<QCheckBox*, 5> Check15{};
  QGroupBox *FrameSortBy = nullptr, *FrameShowWhat = nullptr;
  std::array<QCheckBox*, 4> Check16{};
  std::array<QRadioButton*, 2> Option9{};
  QCheckBox *Check18 = nullptr, *Check20 = nullptr;
  QLabel *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
  QLineEdit *Text5 = nullptr, *Text6 = nullptr, *Text7 = nullptr;
  // "Options"
  QGroupBox *FrameAFSBW = nullptr, *FrameOption12 = nullptr;
  QCheckBox* Check29 = nullptr;
  std::array<QRadioButton*, 5> Option10{};
  QLabel *Label12 = nullptr, *Label7 = nullptr;
  QLineEdit *Text8 = nullptr, *Text3 = nullptr;
  QPushButton* Command21 = nullptr;
  QCheckBox *Check34 = nullptr, *Check2 = nullptr, *Check8 = nullptr, *Check11 = nullptr, *Check17 = nullptr,
            *Check21 = nullptr, *Check30 = nullptr, *Check31 = nullptr, *Check33 = nullptr;
  std::array<QRadioButton*, 2> Option12{};

  // ---- "Economics" ----
  std::array<QCheckBox*, 6> Check6{};
  std::array<QRadioButton*, 3> Option7{};
  QLabel *Label6 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  std::array<QCheckBox*, 5> Check7{};
  std::array<QRadioButton*, 3> Option8{};
  QCheckBox *Check4 = nullptr, *Check3 = nullptr;
  std::array<QCheckBox*, 2> Check14{};
  std::array<QRadioButton*, 6> Option4{};

  // ---- "Environment" ----
  QCheckBox* Check13 = nullptr;
  QToolButton *EnvNew = nullptr, *EnvOpen = nullptr, *EnvSaveAs = nullptr, *Command14 = nullptr;
  ui::FlexGrid* FG2 = nullptr;
  QLineEdit* TxtEdit = nullptr;
  QGroupBox* FrameDailyWeather = nullptr;
  QCheckBox* Check12 = nullptr;
  QToolButton *WeatherFileOpen = nullptr, *WeatherFileView = nullptr;
  QCheckBox *Check9 = nullptr, *Check25 = nullptr, *Check10 = nullptr, *Check28 = nullptr;
  std::array<QRadioButton*, 2> Option5{};

  // ---- "Settings" ----
  ui::FlexGrid* Fg3 = nullptr;
  QLineEdit* TxtEdit2 = nullptr;
  QCheckBox* Check26 = nullptr;
  QToolButton *Command19 = nullptr, *Command18 = nullptr;

  // Handlers of the other concerns of the window attach here, one anchor per concern.
  // ---- document ----
  // The document file: Load, Save and "&As" (frmGrow_Document.cpp).
  void ConnectDocumentCommands();
  void LoadDocument();
  // An unsaved document asks for its name, the dialog starting in the folder of
  // `previousPath` (Save as: the name it had), else where the user's files were last.
  void SaveDocument(const std::string& previousPath = {});
  void SaveDocumentAs();
  // A value of the window that the document cannot hold: the words that name it and its box,
  // and the control that shows it (none for the ration file's name).
  struct RefusedValue {
    QString message;
    QWidget* control = nullptr;
  };
  // The window's records as the document keeps them, but for the names of files: its options,
  // checks and boxes as the document's bytes. False, with `refused` (when given) for the first
  // value the document cannot hold: a text with a character beyond its 8-bit ones, a double
  // quote or a line break, or a periods box that does not read back as a count (" 3").
  bool DocumentRecordsOfWindow(DocumentData& data, RefusedValue* refused) const;
  // The bytes Save writes for a record that names a file (5, 30, 32, 91): the name as the
  // document gave it while the window still names the file it led to and it leads there from
  // the document's folder, else the path the window holds. False, with `refused` (when given),
  // when the document cannot hold that path.
  bool FileNameToWrite(int record, std::string& bytes, RefusedValue* refused) const;
  // Shows why a Save wrote nothing, with the control of the value on its tab.
  void RefuseDocumentValue(const RefusedValue& refused);
  // The records of a new window, taken before its first load: what a document that lacks a
  // record (an older version, a file that ends early) gives the window.
  DocumentData NewWindowRecords;
  // Check32, which no document holds, as a new window has it; a load sets it so.
  Qt::CheckState NewWindowCheck32 = Qt::Unchecked;
  // One record of a document applied to the window; `fromFile`: read from the document (a
  // name of a file is then kept as given), not a new window's value.
  void ApplyDocumentRecord(int record, const FieldValue& value, bool fromFile);
  // The new window's value of every record not in `applied` (which receives them).
  void ApplyNewWindowRecords(std::set<int>& applied);
  // Steps of a load that read the files the document names, and the result refresh of its
  // database; each hands over to the routine of the concern that owns the file.
  void ReadDocumentRationFile();
  void ReadDocumentEnvironmentFile();
  void CheckDocumentFilePath(int field);
  void RefreshDocumentResults();
  // @members:document

  // ---- database ----
  // The result grid's data control (Adodc1): connection text, record source, its rows.
  class ResultDataControl* Adodc1 = nullptr;
  void ConnectDatabaseCommands();
  void OpenDatabaseFile();
  void CreateAllocationDatabase();
  // A table button: a new table viewer of `table` ("Animal", "Pen", "Diet", "Period", "Owner",
  // "Feed" or "Marbling").
  void OpenTableViewer(const QString& table);
  void ShowDatabaseSummary();
  void ShowCalculationLog();
  void RunDatabaseQuery();
  void CompactOpenDatabase();
  void OpenModelEvaluation();
  void OpenImportExport();
  // The database box (40) or the environment box (21) lost the focus: a moved file is found again.
  void CheckInputFilePath(int index);
  // The window is about to close: the quit question and the compaction of the database.
  void ConfirmClose(bool& cancel, bool mainWindowClosing);
  // SSTab3 and the nine database buttons together.
  void EnableDatabaseControls(bool enabled);
  // Points Adodc1 at the database `path`, with ResultPerformance_Individual when it has no
  // record source yet, and reads it; failures are passed over.
  void BindResultGrid(const QString& path);
  // Reads Adodc1 again. Failures are passed over, the grid showing what the data control then
  // holds, but a view the database refused or whose statement the user cancelled is said.
  void RefreshResultGrid();
  void closeEvent(QCloseEvent* event) override;
  bool MainWindowClosing = false;  // set while the main window closes its document windows
  // A command that lets the event loop run (a load, the database run, the allocation, a table
  // viewer's opening) holds one of these while it runs: the window refuses to close meanwhile,
  // so that no command goes on in a window that is gone.
  class CommandRunning {
   public:
    explicit CommandRunning(frmGrow& window) : window_(window) { ++window_.commandsRunning_; }
    ~CommandRunning() { --window_.commandsRunning_; }
    CommandRunning(const CommandRunning&) = delete;
    CommandRunning& operator=(const CommandRunning&) = delete;

   private:
    frmGrow& window_;
  };
  // Calculate (Command5): the database run on a snapshot of the window (frmGrow_DatabaseRun.cpp).
  void CalculateDatabase();
  DatabaseRunInputs DatabaseRunSnapshot() const;
  // @members:database

  // ---- afsbw ----
  // Compute (Command21) on the Options tab: the AFSBW of every animal of the database, with the
  // window's method, order, factor and full-to-shrunk factor (frmGrow_Options.cpp).
  void Command20_Click();
  void Command21_Click();
  AFSBWOptions AFSBWOptionsOfWindow() const;
  // @members:afsbw

  // ---- grid editing ----
  // In-cell editing of FG1, FG2 and Fg3 through TxtEditBox, TxtEdit and TxtEdit2.
  class CellEditor *FG1Editor = nullptr, *FG2Editor = nullptr, *Fg3Editor = nullptr;
  void ConnectGridEditing();
  // FG1 losing the focus: the periods are read into the arrays. The watcher is a member, so
  // that it is gone before the window's children are destroyed and lose their focus.
  void Fg1_LostFocus();
  std::unique_ptr<QObject> Fg1FocusWatcher;
  // @members:grid-editing

  // ---- period grid ----
  // The change handler of every InputCell box.
  void InputCellChanged(int index);
  // "Ration Ingredients": the feeds of the current period through the diet dialog.
  void EditPeriodFeeds();
  // Shows the diet dialog modal; true when it was confirmed with OK. Tests replace it.
  static std::function<bool(class frmFeeds&)> ShowFeedsDialog;
  void ConnectPeriodGrid();
  // @members:period-grid

  // ---- environment ----
  // Monthly environment file and grid, environment source, weather file (frmGrow_Environment.cpp).
  void ConnectEnvironmentCommands();
  // The grid's value cells (rows 1 to 12, columns 1 to 8) and back.
  EnvironmentCells EnvironmentGridCells() const;
  void SetEnvironmentGridCells(const EnvironmentCells& cells);
  // Reads a monthly environment file into FG2 (see ruvx::ReadEnvironmentFile); the caller
  // selects Option5 from `metric` afterwards. A file that cannot be used leaves the grid as it
  // was and says why in `errText`.
  bool ReadEnvironmentFile(const std::string& path, bool& metric, std::string& errText);
  void NewEnvironmentFile();
  void OpenEnvironmentFile();
  void SaveEnvironmentFile();
  // Writes the grid to an environment file: with `intoNamedFile` to the one the box names,
  // without a dialog (when it names one), else to the file chosen in the save dialog. A cell
  // the file could not hold is named and nothing is written. True when the file was written.
  bool SaveEnvironmentGrid(bool intoNamedFile);
  // The grid's cells as an environment file last held them (read or saved), or as New or a
  // document's load left them: a grid that differs holds edits that no file keeps.
  EnvironmentCells EnvironmentAsRead{};
  bool EnvironmentEdited() const;
  // Before a document is saved, closed or replaced: edits of the grid that no file keeps are
  // asked about (Yes saves them to the environment file). False when the user cancelled or the
  // file was not written; true to go on.
  bool KeepEnvironmentEdits(bool cancelOffered = true);
  void ViewEnvironmentFile();
  // The grid's values for a simulation, in metric units (see EnvironmentSeries.h).
  void ReadAllEnvironmentInfo(rt::DoubleArray& table) const;
  bool GetEnvironmentInfo(const rt::Variant& date, double& tc, double& tp, double& rh, double& hrs, double& wind,
                          double& mud, double& hairDepth, double& hairCoatCode, bool noEnvironment,
                          std::string& errText) const;
  void Check12_Click();
  void Check13_Click();
  void ChooseWeatherFile();
  void ViewWeatherFile();
  // @members:environment

  // ---- ration groups ----
  // Ration groups of the outside ration-formulation program (frmGrow_RationGroups.cpp).
  void ConnectRationGroupCommands();
  bool QORDAMetric = false;
  rt::Array<std::string> QORDAGroupNames, QORDAGroupCodes;
  std::array<rt::DoubleArray, 8> QORDAGroupValues;             // in RationGroupValue order
  std::array<rt::Array<std::string>, 16> QORDAGroupFeeds;      // [group](field, feed)
  // The program's command line as the window reads it at its load; replaceable for tests.
  static std::function<std::string()> ProgramCommandLine;
  // Reads the file; on success the window's set is replaced by the file's, else `fault` says
  // what the file lacks.
  bool ReadQORDAInfo(const std::string& path, int32_t& groupCount, int32_t& feedCount, std::string& fault);
  // No ration file: no name, an empty set and the list's "Not available".
  void ClearRationGroups();
  // What the window's start and the loading of a document do with a ration-information file:
  // read it, then name it and list its groups, or show the failure message.
  bool LoadQORDAFile(const std::string& path);
  // The load's step for the option /F'<file>' of the command line.
  void ReadQORDAFileFromCommandLine();
  void OpenQORDAFile();
  void CopyQORDAGroupToPeriod();
  void ShowQORDAGroupInfo();
  void QORDAList_DblClick();
  // @members:ration-groups

  // ---- results ----
  // Results display (frmGrow_Results.cpp): the daily grid and end-point lines of a group run,
  // the growth and summary reports appended to the report box, copying and viewing them.
  void SetResults();
  // `runPeriodDays`: the period lengths of the run, the first one day longer for day 0; the
  // window's own PeriodDays keep what the grid shows.
  void GrowthReportBeef(const rt::Array<int32_t>& runPeriodDays);
  void SummaryReportBeef();
  void CopyResults(int index);
  void ViewReport();
  void ConnectResultCommands();
  // Forgets the results of the document before: the daily grid keeps only its titles, the
  // report and the end-point days are emptied, and the yield-grade limits of the last run are
  // 0 again, so that nothing the window shows or prints belongs to another document until the
  // next Calculate. The document load calls it.
  void ClearDocumentResults();
  // The yield-grade limits of this window's last run (group or database), as the run left them
  // in the simulation record, which another window's run may since have changed; 0 before the
  // window's first run and after a load. The economics printout shows them.
  double RunMinDesiredYG = 0, RunMaxDesiredYG = 0;
  // @members:results

  // ---- printing ----
  // The Print button: prints what the current tab shows.
  void PrintCurrentTab();
  void ConnectPrintingCommands();
  // @members:printing

  // ---- allocation ----
  void ConnectAllocationCommands();
  // Divides each pen's fed feed and cost among its records, logs the comparison and binds the
  // chosen result view (the document load and the database simulation call it too). Failures
  // before the binding reach the caller; the progress window is left for the caller to unload.
  // Feed that went to no animal is logged, and added to `told` for the caller's notice.
  void UpdateDataResult(std::vector<std::string>* told = nullptr);
  // The result view chosen by the "Output" tab, bound to the result grid; failures passed over.
  void BindResultView();
  // "Auto resize columns to fit field size": every column of the result grid shows its caption
  // and every cell whole.
  void FitResultColumns();
  // "Results": the allocation again, without a simulation.
  void ShowAllocationResults();
  // The daily economics table of one animal in a new information window; the arguments are
  // those of EconomicsCalc (Economics.h) but the first (the days shown) and the third (absent).
  void ShowEconomicsProc(const std::string& AnimalID, const int32_t& TableDays, const rt::DoubleArray& DailyCWP,
                         const rt::DoubleArray& DailySBW, const rt::Array<int32_t>& DailyAnimals,
                         const rt::DoubleArray& DailyDMI, const float& DeathLossPercent,
                         const int32_t& DeathLossDays, const rt::DoubleArray& DailyDietCost,
                         const double& PurchasePrice, const double& YardageCharge, const float& FeedInterestRate,
                         const float& CattleInterestRate, const double& TruckingCost, const double& ProcessingCost,
                         const double& VetMedCost, const double& OtherCost, const double& SaleCost,
                         const bool& ApplyWeightDiscount, const double& MinCarcassWeight,
                         const double& MaxCarcassWeight, const double& UnderweightDiscount,
                         const double& OverweightDiscount, const bool& ApplyYGDiscount, const double& MinDesiredYG,
                         const double& MaxDesiredYG, const double& LowerYGDiscount, const double& GreaterYGDiscount,
                         const double& SalePrice, const bool& CarcassBasis, const rt::DoubleArray& AccumDMI,
                         const rt::DoubleArray& PenAccumDMI, const rt::DoubleArray& AccumFeedCost,
                         const rt::DoubleArray& PenAccumFeedCost, const rt::DoubleArray& GainToDate,
                         const rt::DoubleArray& FeedConversion, const rt::DoubleArray& CarcassFeedConversion,
                         const rt::DoubleArray& AverageDailyGain, const rt::DoubleArray& AverageCarcassGain,
                         const rt::DoubleArray& DeadFeedCost, const rt::DoubleArray& DeadYardageCost,
                         const rt::DoubleArray& DeadFeedInterest, const double& PurchaseCostPerHead,
                         const rt::DoubleArray& YardageToDate, const rt::DoubleArray& CattleInterest,
                         const rt::DoubleArray& FeedInterest, const rt::DoubleArray& DeathLossCost,
                         const rt::DoubleArray& WeightDiscount, const rt::DoubleArray& YGDiscount,
                         const rt::DoubleArray& TotalCostToDate, const rt::DoubleArray& SaleValue,
                         const rt::DoubleArray& NetReturnToDate, const int32_t& BreakEvenDay);
  // @members:allocation

  // ---- simulation ----
  void ConnectSimulationCommands();
  // The click of Calculate: one group run (RunGroupSimulation) and nothing else.
  void StartGroupSimulation();
  void RunGroupSimulation();
  // Appends the adjusted feed-efficiency report of the last run to the report box.
  void FeedEfficiencyReportBeef();
  ui::BusyPointer GroupRunPointer;  // the hourglass the group run sets and takes back
  // A command's look at the number boxes and cells it reads (frmGrow_NumberBoxes.cpp), one rule
  // for all (NumberRule): the first box, period-grid cell or environment-grid cell that holds
  // no number, a number outside what its meaning allows, or nothing where the command needs a
  // value, is shown and named in a message, and the result is false.
  bool GroupRunBoxesHoldNumbers();
  bool DatabaseRunBoxesHoldNumbers();
  bool AFSBWFactorHoldsNumber();      // Compute AFSBW
  bool AllocationBoxesHoldNumbers();  // Results
  // The caption that names InputCell(field) in a message, and the tabs a control stands on
  // ("Group Management > Inputs").
  QString InputCaption(int field) const;
  QString TabPathOf(QWidget* control) const;
  // @members:simulation

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Layout (frmGrow_Layout.cpp): every tab, control, caption and initial value.
  void BuildLayout();
  QWidget* BuildGroupTab();
  QWidget* BuildInputsTab();
  QWidget* BuildSimulationTab();
  QWidget* BuildReportTab();
  QWidget* BuildDatabaseTab();
  QWidget* BuildTypeTab();
  QWidget* BuildOutputTab();
  QWidget* BuildOptionsTab();
  QWidget* BuildEconomicsTab();
  QWidget* BuildEnvironmentTab();
  QWidget* BuildSettingsTab();
  // Sizes and places the window inside the main window's document area.
  void PlaceInMainWindow();
  QLineEdit* AddInputCell(int field, const QString& text = {});
  QLabel* AddLabelCell(int index, const QString& caption);

  struct NamedBox {
    QLineEdit* box;
    QString caption;
    NumberRule rule = kAnyNumber;
  };
  // A disabled box is passed over (the command does not read it in the chosen options), unless
  // its rule asks for a value.
  bool BoxesHoldNumbers(const std::vector<NamedBox>& boxes, bool periodGrid);
  // The environment grid's cells, read by a run that uses the monthly environment: by the rule
  // of the environment file (EnvironmentCellFault), the first that cannot be used is shown.
  bool EnvironmentGridHoldsNumbers(int check9, int check10, int check12, int check13);
  // Brings the tab pages holding `control` to the front.
  void ShowTabsOf(QWidget* control);

  void ConnectHandlers();
  void Form_Load();
  void Return_Click();

  // Window options (frmGrow_Options.cpp).
  void ConnectOptionHandlers();
  void Check1_Click();
  void Check5_Click(int index);
  void Check6_Click(int index);
  void Check7_Click(int index);
  void Check9_Click();
  void Check16_Click(int index);
  void Check18_Click();
  void Check19_Click();
  void Check21_Click();
  void Check24_Click();
  void Check27_Click();
  void Check29_Click();
  void Option1_Click(int index);
  void Option2_Click(int index);
  void Option6_Click(int index);
  void Option8_Click(int index);
  void Option10_Click(int index);
  void Option11_Click(int index);
  void Option14_Click(int index);
  void Text1_LostFocus();
  void MarkNeedsCalculation();

  frmRUVX& main_;
  QMdiSubWindow* subWindow_ = nullptr;
  int commandsRunning_ = 0;
  std::map<int, QLineEdit*> inputCells_;
  std::map<int, QLabel*> labelCells_;
};

}  // namespace ruvx
