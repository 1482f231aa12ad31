// The layout of the growing/finishing window: its tabs, every control with its name, caption,
// tool tip, initial value and enabled state. Placement inside the frames is by layouts, so every
// caption keeps the room its font needs; the window opens as large as its largest tab wants
// where the main window and the screen allow, and the heavier tab pages scroll when it is made
// smaller.
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

// Creates the widgets of the growing/finishing window, gives them their starting values and places
// them in nested layouts. BuildLayout works from the top down: one builder per tab makes its page,
// fills the window's member pointers and hands the page to the tab widget, which takes it over.
// Input boxes and numbered labels are also entered in lookup tables, so a box must be added before
// code asks for it by number. No signal is connected here, so starting ticks run no handler and
// the enabled states that go with them are set by hand. PlaceInMainWindow comes last, since it
// sizes the subwindow from the finished content.
template <class T>
T* Named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}
// Gives a member of a control set its object name, for example "Check5" and 3 become "Check5(3)".
QString Indexed(const char* name, int index) { return QString("%1(%2)").arg(name).arg(index); }

// The tick is set while nothing is connected to the new box, so whatever depends on it must be
// given a matching state by the builder. The box has no parent until a layout takes it in.
QCheckBox* Check(const QString& name, const QString& caption, bool ticked = false) {
  auto* box = Named(new QCheckBox(caption), name);
  box->setChecked(ticked);
  return box;
}
// A set should have one selected member from the start. The buttons become exclusive as a set at
// the end of BuildLayout, not here.
QRadioButton* Option(const QString& name, const QString& caption, bool selected = false) {
  auto* button = Named(new QRadioButton(caption), name);
  button->setChecked(selected);
  return button;
}
// What a text box typically holds, for its least width: a figure such as "1168.43" (a weight in
// pounds), unless the box holds a date, a name or a path.
const QString kTypicalFigure = "00000.00";
// The least width follows from the typical text and not from the starting text, so a box that
// opens with "7" or empty still has room for a usual figure. It is a minimum: a layout may widen
// the box.
QLineEdit* Text(const QString& name, const QString& text, const QString& typical = kTypicalFigure) {
  auto* box = Named(new QLineEdit(text), name);
  box->setMinimumWidth(ui::TextBoxWidth(*box, typical));
  return box;
}
// An empty caption becomes "...", so a button without a picture still shows something to click.
QToolButton* Picture(const QString& name, const QString& toolTip, const QString& caption = {}) {
  auto* button = Named(new QToolButton, name);
  button->setToolTip(toolTip);
  button->setText(caption.isEmpty() ? QString("...") : caption);
  return button;
}
// A scrolling page that asks for the room of its whole content, so that a window sized to its
// pages shows them without scrolling.
class WholePageArea : public QScrollArea {
 public:
  QSize sizeHint() const override {
    // Without content there is nothing to measure, so the ordinary hint of a scroll area is used.
    if (!widget()) return QScrollArea::sizeHint();
    // The frame lies on both sides of the content, hence twice its width. Pages made by
    // ScrollingPage have no frame, so there it adds 0.
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
  }
};

// A tab page whose content scrolls when it does not fit.
QWidget* ScrollingPage(QWidget* content) {
  auto* area = new WholePageArea;
  // The scroll area takes ownership of the content.
  area->setWidget(content);
  // Lets the content grow with the page; otherwise it would keep its own size in a corner of a
  // larger window.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}
// A label shows its text as it stands, with no access key: the designed "&&" is one "&".
QLabel* Caption(const QString& name, const QString& text) {
  // "Se && -Ch" therefore reads "Se & -Ch". Group boxes and buttons get their "&&" unchanged,
  // because they do treat a single "&" as the mark of an access key.
  return Named(new QLabel(QString(text).replace("&&", "&")), name);
}

// Tool tips of the input boxes, by field number.
const std::map<int, const char*>& InputToolTips() {
  // Built on the first call and kept. A field without an entry gets no tool tip.
  static const std::map<int, const char*> tips{
      {0, "First simulation date"},
      {1, "Initial body weight"},
      {2, "Adjusted final body weight at 28% EBF"},
      {3, "Minimum carcass weight"},
      {4, "Maximum carcass weight"},
      {5, "Number of growth periods"},
      {13, "Environmental dataset (CSV - comma delimited)"},
      {21, "Environmental dataset (CSV - comma delimited)"},
      {30, "Expected USDA Select price at harvest"},
      {31, "Carcass underweight discount, $/cwt"},
      {34, "Greater YG discount, $/cwt"},
      {35, "Lower YG discount, $/cwt"},
      {36, "Expected USDA Low Choice price at harvest"},
      {37, "Expected sell price when reach Bkgnd lot/stocker days"},
      {38, "Desired days on feed"},
      {39, "Desired yield grade"},
      {40, "Database"},
      {49, "Historical carcass dressing for Select, %"},
      {50, "Historical carcass dressing for Low Choice, %"},
      {55, "Maximum desired YG"},
      {56, "Minimum desired YG"},
      {57, "Expected sell price when reach desired SBW"},
      {58, "Desired sale SBW, kg"},
      {59, "Historical carcass dressing for Sale SBW, %"},
      {60, "Expected sell price when reach desired YG"},
  };
  return tips;
}

}  // namespace

// Makes the text box for a field number and registers it, so that later code can reach it by that
// number. The caller must put the returned box into a layout, which gives it its parent.
QLineEdit* frmGrow::AddInputCell(int field, const QString& text) {
  // Field 0 holds a date, 9 a name, and 13, 21 and 40 paths, which their rows let grow.
  QString typical = kTypicalFigure;
  if (field == 0) typical = "May/31/2025";
  if (field == 9) typical = "Steers, pen 12";
  if (field == 13 || field == 21 || field == 40) typical = "/home/user/Documents/Feedlot.mdb";
  auto* box = Text(Indexed("InputCell", field), text, typical);
  auto tip = InputToolTips().find(field);
  if (tip != InputToolTips().end()) box->setToolTip(tip->second);
  // Field numbers must be unique across all tabs: a second box with the same number would replace
  // the first in the table, and code that asks for the field would then reach the wrong box.
  inputCells_[field] = box;
  return box;
}

// Labels have a numbering of their own, which need not agree with the fields they describe: label
// 2 stands over field 9, and label 10 over field 0.
QLabel* frmGrow::AddLabelCell(int index, const QString& caption) {
  auto* label = Caption(Indexed("LabelCell", index), caption);
  labelCells_[index] = label;
  return label;
}

// The tabs come first because the builders fill the option arrays that are grouped at the end;
// grouping them earlier would use pointers not yet set.
void frmGrow::BuildLayout() {
  setObjectName("frmGrow");
  setWindowTitle(kGrowCaption);

  SSTab1 = Named(new QTabWidget, "SSTab1");
  SSTab1->addTab(BuildGroupTab(), "Group Management");
  SSTab1->addTab(BuildDatabaseTab(), "Individual Management");
  SSTab1->addTab(BuildEconomicsTab(), "Economics");
  SSTab1->addTab(BuildEnvironmentTab(), "Environment");
  SSTab1->addTab(BuildSettingsTab(), "Settings");

  Load = Named(new QPushButton("L&oad"), "Load");
  Save = Named(new QPushButton("&Save"), "Save");
  SaveAs = Named(new QPushButton("&As"), "SaveAs");
  Print = Named(new QPushButton("Pr&int"), "Print");
  Return = Named(new QPushButton("&Close"), "Return");
  // In a dialog, Enter can press an auto-default button although the focus is elsewhere. Here
  // Enter has its own meaning in the grids' edit boxes, so the buttons do not take it.
  for (QPushButton* b : {Load, Save, SaveAs, Print, Return}) b->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Load, Save, SaveAs, Print}) buttons->addWidget(b);
  // The stretch takes the spare width, which keeps Close apart at the right edge.
  buttons->addStretch();
  buttons->addWidget(Return);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SSTab1);
  layout->addLayout(buttons);

  // Each option set is exclusive on its own. Left to the page it stands on, a set would share its
  // exclusion with every option below that page (the two "Type" options with the end points and
  // the interpolation methods), and a click on its selected member could clear it.
  auto exclusive = [this](const auto& options) {
    // The group belongs to the window and lives as long as it does. It handles exclusion alone and
    // has no influence on where the buttons stand.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* option : options) group->addButton(option);
  };
  // Every option array made by the builders has its line here. A new set needs one too, or it
  // falls back to sharing its exclusion with the options beside it.
  exclusive(Unit);
  exclusive(Option6);
  exclusive(Option13);
  exclusive(Option14);
  exclusive(Option1);
  exclusive(Option11);
  exclusive(Option2);
  exclusive(Option3);
  exclusive(Option9);
  exclusive(Option10);
  exclusive(Option12);
  exclusive(Option7);
  exclusive(Option8);
  exclusive(Option4);
  exclusive(Option5);
}

// Calculate stands below the inner tabs and outside their pages, so it stays in view whichever of
// the three is open and however far the inputs are scrolled.
QWidget* frmGrow::BuildGroupTab() {
  SSTab2 = Named(new QTabWidget, "SSTab2");
  SSTab2->addTab(BuildInputsTab(), "Inputs");
  SSTab2->addTab(BuildSimulationTab(), "Simulation");
  SSTab2->addTab(BuildReportTab(), "Report");
  Calculate = Named(new QPushButton("Calculate"), "Calculate");
  Calculate->setAutoDefault(false);

  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(SSTab2);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(Calculate);
  layout->addLayout(row);
  return page;
}

// Stacks the input frames in a grid of three columns. Unit, type and gender share one row, and the
// other frames span the full width.
QWidget* frmGrow::BuildInputsTab() {
  auto* content = new QWidget;
  auto* grid = new QGridLayout(content);

  // "General information"
  auto* general = Named(new QGroupBox("General information"), "FrameGeneral");
  auto* g = new QGridLayout(general);
  // Pairs of label number and field number, one for each column, in step with the two arrays
  // below. For i = 1 the label 10, "Date", stands above the box of field 0.
  const std::pair<int, int> generalCells[] = {{2, 9}, {10, 0}, {50, 48}, {0, 1}, {5, 5}};
  const char* generalCaptions[] = {"ID", "Date", "Age, mo", "iBW, kg", "Periods"};
  // The 5 periods agree with the six rows given to FG1 further down, a title row and five periods;
  // change them together.
  const char* generalTexts[] = {"", "", "12", "", "5"};
  for (int i = 0; i < 5; ++i) {
    g->addWidget(AddLabelCell(generalCells[i].first, generalCaptions[i]), 0, i);
    g->addWidget(AddInputCell(generalCells[i].second, generalTexts[i]), 1, i);
  }
  const char* check5Captions[] = {"Implants?", "Holstein breed?", "Ionophore?", "iBW Shrunk?", "AFBW Shrunk?"};
  for (int i = 0; i < 5; ++i) Check5[i] = Check(Indexed("Check5", i), check5Captions[i]);
  Check5[3]->setToolTip("Is the initial BW shrunk?");
  // Places the first four boxes two to a row, so i = 3 lands in row 3, column 2. The fifth is made
  // above but placed in the next frame, beside the final weight it describes.
  for (int i = 0; i < 4; ++i) g->addWidget(Check5[i], 2 + i / 2, (i % 2) * 2, 1, 2);
  grid->addWidget(general, 0, 0, 1, 3);

  // "Unit", "Type", "Gender"
  auto* unit = Named(new QGroupBox("Unit"), "FrameUnit");
  auto* u = new QVBoxLayout(unit);
  // Metric is the starting choice, and the captions of this tab are written with metric units to
  // match.
  Unit[0] = Option("Unit(0)", "Metric", true);
  Unit[1] = Option("Unit(1)", "English");
  u->addWidget(Unit[0]);
  u->addWidget(Unit[1]);
  auto* type = Named(new QGroupBox("Type"), "FrameType");
  auto* t = new QVBoxLayout(type);
  Option6[0] = Option("Option6(0)", "Beef", true);
  Option6[1] = Option("Option6(1)", "Dairy");
  t->addWidget(Option6[0]);
  t->addWidget(Option6[1]);
  auto* gender = Named(new QGroupBox("Gender"), "FrameGender");
  auto* s = new QVBoxLayout(gender);
  const char* genders[] = {"Bull", "Steer", "Heifer"};
  for (int i = 0; i < 3; ++i) s->addWidget(Option13[i] = Option(Indexed("Option13", i), genders[i], i == 0));
  grid->addWidget(unit, 1, 0);
  grid->addWidget(type, 1, 1);
  grid->addWidget(gender, 1, 2);

  // "Growing/finishing information"
  auto* growing = Named(new QGroupBox("Growing/finishing information"), "FrameGrowing");
  auto* f = new QGridLayout(growing);
  f->addWidget(AddLabelCell(1, "AFBW, kg"), 0, 0);
  f->addWidget(AddInputCell(2), 1, 0);
  f->addWidget(Check5[4], 2, 0);
  f->addWidget(AddLabelCell(14, "CW (Min - Max, kg)"), 0, 1, 1, 2);
  f->addWidget(AddInputCell(3, "270"), 1, 1);
  f->addWidget(AddInputCell(4, "380"), 1, 2);
  f->addWidget(AddLabelCell(15, "SBW (Min - Max, kg)"), 2, 1, 1, 2);
  f->addWidget(AddInputCell(51, "450"), 3, 1);
  f->addWidget(AddInputCell(52, "550"), 3, 2);
  // The shrunk weight range exists from the start with its default texts but is not shown. Hidden
  // widgets take no room in the layout, and their fields can be read all the same.
  for (QWidget* hidden : {static_cast<QWidget*>(LabelCell(15)), static_cast<QWidget*>(InputCell(51)),
                          static_cast<QWidget*>(InputCell(52))})
    hidden->hide();
  f->addWidget(AddLabelCell(3, "HH, cm"), 0, 3);
  f->addWidget(AddInputCell(10), 1, 3);
  f->addWidget(AddLabelCell(4, "FS"), 0, 4);
  f->addWidget(AddLabelCell(8, ""), 1, 4);
  LabelCell(8)->setToolTip(kFrameScoreTip);
  f->addWidget(AddLabelCell(11, "AFSBW, kg"), 0, 5);
  f->addWidget(AddLabelCell(9, ""), 1, 5);
  LabelCell(9)->setToolTip("Computed AFSBW");
  // These two labels show computed values. The sunken frame makes them look like fields even while
  // they are empty.
  for (QLabel* output : {LabelCell(8), LabelCell(9)}) output->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Command20 = Picture("Command20", "Copy computed value to AFBW input box");
  f->addWidget(Command20, 1, 6);
  grid->addWidget(growing, 2, 0, 1, 3);

  // "Animal & Diet information"
  auto* animal = Named(new QGroupBox("Animal && Diet information"), "FrameAnimalDiet");
  auto* a = new QGridLayout(animal);
  FG1 = Named(new ui::FlexGrid, "FG1");
  // One title row and the five default periods; SetAnimalDietGrid later sets the rows to the
  // period count plus one. Of the nine columns the first is fixed and holds the period number, and
  // the other eight hold values.
  FG1->SetRows(6);
  FG1->SetCols(9);
  FG1->SetFixedCols(1);
  FG1->setMinimumHeight(ui::TwipsToPixelsY(1800));
  // The edit box is a child of the grid's viewport and not part of any layout, so it can be laid
  // over a cell in the cells' own coordinates and is clipped where they are. It stays hidden until
  // an edit starts.
  TxtEditBox = Named(new QLineEdit(FG1->viewport()), "TxtEditBox");
  TxtEditBox->hide();
  a->addWidget(FG1, 0, 0, 1, 4);
  Check27 = Check("Check27", "Show quick summary?");
  Check32 = Check("Check32", "Use mean BW model?");
  FrameSummary = Named(new QGroupBox, "FrameSummary");
  auto* summary = new QHBoxLayout(FrameSummary);
  summary->addWidget(Option14[0] = Option("Option14(0)", "Short summary", true));
  summary->addWidget(Option14[1] = Option("Option14(1)", "Long summary"));
  Command1 = Named(new QPushButton("Ration Ingredients"), "Command1");
  Command1->setAutoDefault(false);
  a->addWidget(Check27, 1, 0);
  a->addWidget(Check32, 2, 0);
  // The two summary choices sit in a member frame of their own, so they can be switched as one.
  a->addWidget(FrameSummary, 1, 1, 2, 1);
  a->addWidget(Command1, 1, 2);
  a->addWidget(AddLabelCell(6, "QORDA Rations"), 3, 0);
  QORDAList = Named(new QListWidget, "QORDAList");
  QORDAList->setToolTip("Double-click to see the group information");
  QORDAList->setMaximumHeight(ui::TwipsToPixelsY(900));
  a->addWidget(QORDAList, 4, 0, 1, 3);
  Command11 = Picture("Command11", "Open QORDA file information");
  Command12 = Picture("Command12", "Copy QORDA information to the selected period information");
  Command13 = Picture("Command13", "Information about the QORDA ration selected");
  auto* qorda = new QVBoxLayout;
  for (QToolButton* b : {Command11, Command12, Command13}) qorda->addWidget(b);
  a->addLayout(qorda, 4, 3);
  grid->addWidget(animal, 3, 0, 1, 3);
  return ScrollingPage(content);
}

// Result grid above, text of the days to finish below. This page is not wrapped for scrolling,
// since the grid and the text box scroll by themselves.
QWidget* frmGrow::BuildSimulationTab() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  ResultGrid = Named(new ui::FlexGrid, "ResultGrid");
  ResultGrid->SetFixedCols(1);
  layout->addWidget(ResultGrid, 0, 0, 1, 3);
  Check1 = Check("Check1", "Fix date column?");
  // The two Copy buttons form one array but stand on different tabs: this one belongs to the
  // result grid, the other is made with the report.
  Copy[0] = Named(new QPushButton("&Copy"), "Copy(0)");
  Copy[0]->setAutoDefault(false);
  layout->addWidget(Check1, 1, 0);
  layout->addWidget(Copy[0], 1, 1);
  LabelResult3 = Caption("LabelResult(3)", "Days to finish:");
  layout->addWidget(LabelResult3, 2, 0);
  DTFText = Named(new QPlainTextEdit, "DTFText");
  DTFText->setReadOnly(true);
  DTFText->setFont(QFont("Courier New", 8));
  DTFText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Twips are 1440 to the inch, so at 96 dots per inch 1200 of them are 80 pixels. The cap leaves
  // any further height to the grid.
  DTFText->setMaximumHeight(ui::TwipsToPixelsY(1200));
  layout->addWidget(DTFText, 3, 0, 1, 3);
  // Gives the spare height to the grid row alone.
  layout->setRowStretch(0, 1);
  return page;
}

QWidget* frmGrow::BuildReportTab() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  ResultReport = Named(new QPlainTextEdit, "ResultReport");
  ResultReport->setReadOnly(true);
  QFont courier("Courier");
  // If no font named Courier is installed, the hint makes Qt look for another typewriter face.
  // Text lined up with spaces needs characters of equal width.
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPointSizeF(9.75);
  ResultReport->setFont(courier);
  // A long line runs on to the right and is reached by the scroll bar; wrapping it would break the
  // columns of the report.
  ResultReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  ResultReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ResultReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(ResultReport, 0, 0, 1, 3);
  View = Named(new QPushButton("&View"), "View");
  Copy[1] = Named(new QPushButton("&Copy"), "Copy(1)");
  for (QPushButton* b : {View, Copy[1]}) b->setAutoDefault(false);
  layout->addWidget(View, 1, 0);
  layout->addWidget(Copy[1], 1, 1);
  return page;
}

// Holds two more levels of tabs: results and settings inside the database frame, and type, output
// and options inside the settings. Each of those three pages scrolls separately, so the command
// row under them stays in view.
QWidget* frmGrow::BuildDatabaseTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  Label1 = Caption("Label1", "Database:");
  NewDatabase = Picture("NewDatabase", "Create a new database");
  BrowseDataBaseFile = Picture("BrowseDataBaseFile", "Open a database");
  top->addWidget(Label1);
  top->addWidget(AddInputCell(40));
  top->addWidget(NewDatabase);
  top->addWidget(BrowseDataBaseFile);
  layout->addLayout(top);

  auto* frame = Named(new QGroupBox, "FrameDatabase");
  auto* f = new QHBoxLayout(frame);
  SSTab3 = Named(new QTabWidget, "SSTab3");
  DataResult = Named(new QTableView, "DataResult");
  // A figure stays on its one line: wrapped anywhere, a long number broke over two.
  DataResult->setWordWrap(false);
  SSTab3->addTab(DataResult, "Simulation Result");

  auto* settings = new QWidget;
  auto* s = new QVBoxLayout(settings);
  SSTab4 = Named(new QTabWidget, "SSTab4");
  SSTab4->addTab(BuildTypeTab(), "Type");
  SSTab4->addTab(BuildOutputTab(), "Output");
  SSTab4->addTab(BuildOptionsTab(), "Options");
  s->addWidget(SSTab4);
  Command22 = Named(new QPushButton("Evaluation"), "Command22");
  Command22->setToolTip("Execute Quandor to evaluate predicted x observed DMI");
  Command17 = Named(new QPushButton("Calculation"), "Command17");
  Command2 = Named(new QPushButton("Marbling TB"), "Command2");
  Command16 = Named(new QPushButton("DB Summary"), "Command16");
  Command23 = Named(new QPushButton("DB Query"), "Command23");
  Compact = Named(new QPushButton("Compact DB"), "Compact");
  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {Command22, Command17, Command2, Command16, Command23, Compact}) {
    b->setAutoDefault(false);
    commands->addWidget(b);
  }
  s->addLayout(commands);
  SSTab3->addTab(settings, "Simulation Settings");
  f->addWidget(SSTab3, 1);

  // The picture buttons of the database's tables and commands: usable once a database is open.
  auto* pictures = new QGridLayout;
  // Holds the addresses of the member pointers, so that one loop can make every button and also
  // store it in its member. The order is the order on screen, three to a row.
  const std::pair<QToolButton**, const char*> buttons[] = {
      {&Command4, "Pen"},       {&Command9, "Owner"},  {&Command6, "Diet"},
      {&Command15, "Feed"},     {&Command3, "Animal"}, {&Command8, "Period"},
      {&Command5, "Calculate"}, {&Command10, "Results"}, {&Command7, "Imp/Exp"}};
  // Runs in step with the table above: entry 3 is Command15 in both and becomes "Feed" in row 1,
  // column 0. Reordering one list alone would give buttons the wrong object names.
  const char* names[] = {"Command4", "Command9", "Command6", "Command15", "Command3",
                         "Command8", "Command5", "Command10", "Command7"};
  for (int i = 0; i < 9; ++i) {
    QToolButton* b = Picture(names[i], {}, buttons[i].second);
    b->setToolTip(QString());
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // At 96 dots per inch this is about 60 by 73 pixels. With one fixed size the block stays even
    // whatever the length of the captions.
    b->setFixedSize(ui::TwipsToPixelsX(900), ui::TwipsToPixelsY(1100));
    b->setEnabled(false);
    *buttons[i].first = b;
    pictures->addWidget(b, i / 3, i % 3);
  }
  f->addLayout(pictures);
  layout->addWidget(frame, 1);
  return ScrollingPage(page);
}

// Each of the two calculation types has its frame under its option. The second type is selected at
// the start, so the frame of the first begins disabled.
QWidget* frmGrow::BuildTypeTab() {
  auto* content = new QWidget;
  auto* layout = new QGridLayout(content);
  Option1[0] = Option("Option1(0)", "Gain projection");
  Option1[1] = Option("Option1(1)", "Feed requirement (ADG is known)", true);

  FrameGainProjection = Named(new QGroupBox, "FrameGainProjection");
  auto* g = new QGridLayout(FrameGainProjection);
  Label8 = Caption("Label8", "Relative DMI, %");
  Text4 = Text("Text4", "100");
  Check23 = Check("Check23", "Force it?");
  Check22 = Check("Check22", "Use growth days?");
  Check24 = Check("Check24", "Fixed DMI?");
  Check24->setToolTip("DMI is known and is to be fixed using the oDMI in the Period table");
  g->addWidget(Label8, 0, 0);
  g->addWidget(Text4, 0, 1);
  g->addWidget(Check23, 0, 2);
  g->addWidget(Check22, 1, 0);
  g->addWidget(Check24, 1, 1);
  FrameEndPoint = Named(new QGroupBox("Project to which end point?"), "FrameEndPoint");
  auto* e = new QGridLayout(FrameEndPoint);
  const char* endPoints[] = {"Select", "low Choice", "YG", "Bkgnd d", "Live BW"};
  for (int i = 0; i < 5; ++i) {
    Option11[i] = Option(Indexed("Option11", i), endPoints[i], i == 1);
    e->addWidget(Option11[i], i, 0);
  }
  // Fields 6, 7 and 8 stand in rows 2 to 4, beside YG, Bkgnd d and Live BW. Select and low Choice
  // have no box, and since low Choice is the starting end point all three begin disabled.
  for (int i = 0; i < 3; ++i) {
    QLineEdit* box = AddInputCell(6 + i);
    box->setEnabled(false);
    e->addWidget(box, 2 + i, 1);
  }
  g->addWidget(FrameEndPoint, 2, 0, 1, 3);
  // A disabled frame blocks everything in it but leaves each child's own state as set. When the
  // frame is enabled later, the three end point boxes are still disabled until they are enabled
  // themselves.
  FrameGainProjection->setEnabled(false);

  FrameFeedRequirement = Named(new QGroupBox, "FrameFeedRequirement");
  auto* r = new QGridLayout(FrameFeedRequirement);
  Option2[0] = Option("Option2(0)", "By mean body weight?", true);
  Option2[1] = Option("Option2(1)", "By converging ADG using dynamic growth model?");
  r->addWidget(Option2[0], 0, 0, 1, 2);
  r->addWidget(Option2[1], 1, 0, 1, 2);
  Label2 = Caption("Label2", "Error, kg/d");
  Text1 = Text("Text1", "0.01");
  Label3 = Caption("Label3", "Max iterations");
  Text2 = Text("Text2", "100");
  // The error limit and the iteration count start disabled, in keeping with the mean body weight
  // method, which is the one selected.
  Text1->setEnabled(false);
  Text2->setEnabled(false);
  r->addWidget(Label2, 2, 0);
  r->addWidget(Text1, 2, 1);
  r->addWidget(Label3, 3, 0);
  r->addWidget(Text2, 3, 1);
  FrameInterpolation = Named(new QGroupBox("Interpolation method"), "FrameInterpolation");
  auto* m = new QVBoxLayout(FrameInterpolation);
  const char* methods[] = {"Lagrange", "Barycentric", "Newton", "Cubic spline", "Linear"};
  for (int i = 0; i < 5; ++i) m->addWidget(Option3[i] = Option(Indexed("Option3", i), methods[i], i == 0));
  // Spans the four rows of options and limits on its left, so the tall list of methods does not
  // stretch any of them.
  r->addWidget(FrameInterpolation, 0, 2, 4, 1);
  Check19 = Check("Check19", "Interpolate BW data using cubic spline method?");
  r->addWidget(Check19, 4, 0, 1, 3);

  layout->addWidget(Option1[0], 0, 0);
  layout->addWidget(Option1[1], 0, 1);
  layout->addWidget(FrameGainProjection, 1, 0);
  layout->addWidget(FrameFeedRequirement, 1, 1);
  return ScrollingPage(content);
}

// Display and clean-up choices on the left, sorting and totals on the right, and the maturity
// range below, all in one grid of three columns.
QWidget* frmGrow::BuildOutputTab() {
  auto* content = new QWidget;
  auto* layout = new QGridLayout(content);
  const char* captions[] = {"Auto resize columns to fit field size", "Auto compact database before closing",
                            "Delete previous projection calculation",
                            "Use small font to print the simulation results", "Show time elapsed in the calculation"};
  for (int i = 0; i < 5; ++i) {
    // The first four start ticked; the display of elapsed time does not.
    Check15[i] = Check(Indexed("Check15", i), captions[i], i < 4);
    layout->addWidget(Check15[i], i, 0, 1, 2);
  }
  FrameSortBy = Named(new QGroupBox("Sort by ?"), "FrameSortBy");
  auto* sort = new QVBoxLayout(FrameSortBy);
  const char* sorts[] = {"Animal", "Pen", "Owner", "Sex"};
  for (int i = 0; i < 4; ++i) {
    Check16[i] = Check(Indexed("Check16", i), sorts[i], i == 0);
    // Sorting starts with Animal alone: it is ticked, and the other three can be neither ticked
    // nor changed until they are enabled.
    Check16[i]->setEnabled(i == 0);
    sort->addWidget(Check16[i]);
  }
  FrameShowWhat = Named(new QGroupBox("Show what ?"), "FrameShowWhat");
  auto* show = new QVBoxLayout(FrameShowWhat);
  show->addWidget(Option9[0] = Option("Option9(0)", "Sum", true));
  show->addWidget(Option9[1] = Option("Option9(1)", "Average"));
  FrameShowWhat->setEnabled(false);
  layout->addWidget(FrameSortBy, 0, 2, 3, 1);
  layout->addWidget(FrameShowWhat, 3, 2, 2, 1);

  Check18 = Check("Check18", "ADG, DMI, and Feed Eff. to same maturity degree?");
  Label9 = Caption("Label9", "Range of maturity degree (0 - 1)");
  Text5 = Text("Text5", "0.7");
  Text5->setToolTip("Beginning degree (Default = 0.7)");
  Label10 = Caption("Label10", "to");
  Text6 = Text("Text6", "0.9");
  Text6->setToolTip("Ending degree (Default = 0.9)");
  Check20 = Check("Check20", "Ignore if not within the range and compute");
  Label11 = Caption("Label11", "Maximum % to assume equal BW or CW");
  Text7 = Text("Text7", "1.0");
  Text7->setToolTip("Lower indicate more precise (Default = 1%)");
  layout->addWidget(Check18, 5, 0, 1, 3);
  // The range has a row layout of its own, so its caption and two boxes read as one phrase and are
  // not pulled apart by the column widths of the grid.
  auto* range = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(Label9), static_cast<QWidget*>(Text5), static_cast<QWidget*>(Label10),
                     static_cast<QWidget*>(Text6)})
    range->addWidget(w);
  layout->addLayout(range, 6, 0, 1, 3);
  layout->addWidget(Check20, 7, 0, 1, 3);
  layout->addWidget(Label11, 8, 0);
  layout->addWidget(Text7, 8, 1);
  return ScrollingPage(content);
}

QWidget* frmGrow::BuildOptionsTab() {
  auto* content = new QWidget;
  auto* layout = new QGridLayout(content);
  FrameAFSBW = Named(new QGroupBox("Compute Adjusted Final Shrunk Body Weight (AFSBW) from :"), "FrameAFSBW");
  auto* a = new QGridLayout(FrameAFSBW);
  Check29 = Check("Check29", "AFSBW in this order: 1. user input, 2. carcass traits/YG, and 3. hip height");
  a->addWidget(Check29, 0, 0, 1, 3);
  const char* methods[] = {"Hip height", "Carcass traits", "User input", "EBF && HCW", "YG && HCW"};
  // The index fixes a method's meaning and its object name, and carcass traits, index 1, is the
  // starting choice. Where a button stands on the page is decided separately below.
  for (int i = 0; i < 5; ++i) Option10[i] = Option(Indexed("Option10", i), methods[i], i == 1);
  // Shown in the designed order: hip height, carcass traits, YG & HCW, EBF & HCW, user input.
  const int shown[] = {0, 1, 4, 3, 2};
  // Places by position and not by index: k = 2 takes index 4, YG and HCW, into row 3. The order on
  // screen can change in the list above without renumbering a method.
  for (int k = 0; k < 5; ++k) a->addWidget(Option10[shown[k]], 1 + k, 0);
  Label12 = Caption("Label12", "Factor");
  Text8 = Text("Text8", "1");
  Command21 = Named(new QPushButton("Compute"), "Command21");
  Command21->setToolTip("Compute AFSBW now!");
  Command21->setAutoDefault(false);
  // The factor, its box and the Compute button use the second column of rows 1 to 3, beside the
  // methods they go with.
  a->addWidget(Label12, 1, 1);
  a->addWidget(Text8, 2, 1);
  a->addWidget(Command21, 3, 1);
  layout->addWidget(FrameAFSBW, 0, 0, 1, 2);

  Check34 = Check("Check34", "Compute EBF/CF from 9-11th rib fat");
  Check34->setEnabled(false);
  Check2 = Check("Check2", "Always compute diet cost from feed costs?", true);
  Check8 = Check("Check8", "Simulate complete period only?", true);
  Check11 = Check("Check11", "Feed efficiency as Output to Input ratio format?");
  Label7 = Caption("Label7", "Minimum simulation days");
  Text3 = Text("Text3", "500");
  Check17 = Check("Check17", "Adjust economical analysis after allocation of feed?", true);
  Check21 = Check("Check21", "Use composition of gain to compute diet [NEg]?");
  FrameOption12 = Named(new QGroupBox, "FrameOption12");
  auto* re = new QVBoxLayout(FrameOption12);
  Option12[0] = Option("Option12(0)", "REp = f(RE, PIG)");
  Option12[1] = Option("Option12(1)", "REp = exp. decay eq.", true);
  // The member with index 1 is the default and is shown first; the order of adding does not change
  // the indexes.
  re->addWidget(Option12[1]);
  re->addWidget(Option12[0]);
  FrameOption12->setEnabled(false);
  Check30 = Check("Check30", "Always compute initial EBF from EBW?");
  Check31 = Check("Check31", "Always compute feed fed and cost for each pen?", true);
  Check33 = Check("Check33", "Observed ADG is shrunk BW?");
  // Counts grid rows, starting under the frame in row 0. The first four boxes take rows 1 to 4,
  // the minimum days row 5, the next two boxes 6 and 7, the option frame 8 and the last three
  // boxes 9 to 11.
  int row = 1;
  for (QCheckBox* c : {Check34, Check2, Check8, Check11}) layout->addWidget(c, row++, 0, 1, 2);
  // The row is not advanced here, so that the box on the next line shares it with its label.
  layout->addWidget(Label7, row, 0);
  layout->addWidget(Text3, row++, 1);
  for (QCheckBox* c : {Check17, Check21}) layout->addWidget(c, row++, 0, 1, 2);
  layout->addWidget(FrameOption12, row++, 0, 1, 2);
  for (QCheckBox* c : {Check30, Check31, Check33}) layout->addWidget(c, row++, 0, 1, 2);
  return ScrollingPage(content);
}

// Report choices lie across the top. The costs span three rows on the left, beside end points,
// dressing and discounts on the right, and the last row holds sensitivity and breakeven.
QWidget* frmGrow::BuildEconomicsTab() {
  auto* content = new QWidget;
  auto* layout = new QGridLayout(content);

  // Report choices.
  auto* choices = Named(new QGroupBox, "FrameReportChoices");
  auto* c = new QVBoxLayout(choices);
  const char* check6Captions[] = {"Profits/costs are on carcass basis ?", "Use CI to predict EBF -> YG",
                                  "Use bias adjustment for initial EBF ?", "Summary for each growth period ?",
                                  "Summary for adjusted feed efficiency ?", "Summary for selected end points ?"};
  // Runs in step with the captions above: the period summary and the adjusted feed efficiency
  // summary start unticked.
  const bool check6Ticked[] = {true, true, true, false, false, true};
  for (int i = 0; i < 6; ++i) Check6[i] = Check(Indexed("Check6", i), check6Captions[i], check6Ticked[i]);
  // The screen order differs from the index order. Index 1 is left out because it goes into the
  // confidence frame, in front of the levels it applies to.
  for (int i : {0, 2, 4, 3, 5}) c->addWidget(Check6[i]);
  auto* confidence = Named(new QGroupBox, "FrameConfidence");
  auto* ci = new QHBoxLayout(confidence);
  ci->addWidget(Check6[1]);
  const char* levels[] = {"80%", "90%", "95%"};
  for (int i = 0; i < 3; ++i) ci->addWidget(Option7[i] = Option(Indexed("Option7", i), levels[i], i == 0));
  c->addWidget(confidence);
  layout->addWidget(choices, 0, 0, 1, 2);

  // Costs.
  auto* costs = Named(new QGroupBox, "FrameCosts");
  auto* k = new QGridLayout(costs);
  // One row for each cost, with label number and field number kept apart: the first two rows pair
  // label 17 with field 22 and label 35 with field 23, while in the others the numbers agree.
  const struct {
    int label, field;
    const char *caption, *text;
  } costCells[] = {{17, 22, "Purchase, $/kg or lb BW", "1.50"},      {35, 23, "In trucking cost, $/hd", "7"},
                   {24, 24, "In processing cost, $/hd", "30"},        {25, 25, "Interest rate on cattle, %/year", "9"},
                   {26, 26, "Interest rate on feed, %/year", "9"},    {27, 27, "Daily yardage charge, $/hd/d", "0.40"},
                   {28, 28, "Sale cost, $/hd", "7"},                  {29, 29, "Expected death loss, %", "2"},
                   {33, 33, "Days to estimate death loss", "18"}};
  int row = 0;
  for (const auto& cell : costCells) {
    k->addWidget(AddLabelCell(cell.label, cell.caption), row, 0);
    // The row advances after the box is placed, so label and box share it.
    k->addWidget(AddInputCell(cell.field, cell.text), row++, 1);
  }
  layout->addWidget(costs, 1, 0, 3, 1);

  // "End point projection".
  auto* endPoints = Named(new QGroupBox("End point projection"), "FrameEndPoints");
  auto* e = new QGridLayout(endPoints);
  Label6 = Caption("Label6", "Value");
  Label4 = Caption("Label4", "Sale price");
  e->addWidget(Label6, 0, 2);
  e->addWidget(Label4, 0, 3);
  // A value field of -1 means that the end point has no value box. The YG row reads: label 61,
  // value field 39 with "4", price field 60 with "2.65". That price equals the low Choice price it
  // follows, so the two defaults must change together.
  const struct {
    int label, value, price;
    const char* caption;
    const char *valueText, *priceText;
  } rows[] = {{30, -1, 30, "Select, $/kg or lb carcass", "", "2.42"},
              {34, -1, 36, "Low Choice, $/kg or lb carcass", "", "2.65"},
              {61, 39, 60, "YG, $/kg or lb carcass", "4", "2.65"},
              {39, 38, 37, "Bkgnd lot, $/kg or lb BW", "100", "2.00"},
              {58, 58, 57, "BW, $/kg or lb carcass", "530", "2.10"}};
  for (int i = 0; i < 5; ++i) {
    // The boxes have no caption because a numbered label beside each one names the end point. The
    // first three start ticked.
    Check7[i] = Check(Indexed("Check7", i), {}, i < 3);
    e->addWidget(Check7[i], i + 1, 0);
    e->addWidget(AddLabelCell(rows[i].label, rows[i].caption), i + 1, 1);
    // Skipped for Select and Low Choice, which leaves their cell in the value column empty and
    // keeps the prices aligned.
    if (rows[i].value >= 0) e->addWidget(AddInputCell(rows[i].value, rows[i].valueText), i + 1, 2);
    e->addWidget(AddInputCell(rows[i].price, rows[i].priceText), i + 1, 3);
  }
  // The yield-grade price follows the low Choice price; it is never typed.
  InputCell(60)->setReadOnly(true);
  // Grey shows the user that this box takes no typing; being read-only does not by itself make
  // that plain.
  InputCell(60)->setStyleSheet("background-color: lightgray;");
  layout->addWidget(endPoints, 1, 1);

  // "Carcass dressing, %".
  auto* dressing = Named(new QGroupBox("Carcass dressing, %"), "FrameDressing");
  auto* d = new QGridLayout(dressing);
  const char* dressings[] = {"Select", "Choice-", "Live BW"};
  const int dressingFields[] = {49, 50, 59};
  const char* dressingTexts[] = {"62", "63", "60"};
  // Each choice takes two columns, option then box, so "Choice-" stands in columns 2 and 3.
  for (int i = 0; i < 3; ++i) {
    Option8[i] = Option(Indexed("Option8", i), dressings[i], i == 1);
    d->addWidget(Option8[i], 0, i * 2);
    QLineEdit* box = AddInputCell(dressingFields[i], dressingTexts[i]);
    // Just the box of the selected option is open at the start. This test must name the same index
    // as the one that selects the option.
    box->setEnabled(i == 1);
    d->addWidget(box, 0, i * 2 + 1);
  }
  layout->addWidget(dressing, 2, 1);

  // Yield-grade and weight discounts.
  auto* discounts = Named(new QGroupBox, "FrameDiscounts");
  auto* y = new QGridLayout(discounts);
  Check4 = Check("Check4", "Compute yield grade discounts ?", true);
  y->addWidget(Check4, 0, 0, 1, 4);
  y->addWidget(AddLabelCell(37, "YG <"), 1, 0);
  y->addWidget(AddInputCell(56, "3.2"), 1, 1);
  // Continues the line after the limit, so the row reads as limit, unit and discount; the next row
  // is built the same way for the upper limit.
  y->addWidget(AddLabelCell(62, ", $/cwt carcass"), 1, 2);
  y->addWidget(AddInputCell(35, "0"), 1, 3);
  y->addWidget(AddLabelCell(36, "YG >"), 2, 0);
  y->addWidget(AddInputCell(55, "3.9"), 2, 1);
  y->addWidget(AddLabelCell(63, ", $/cwt carcass"), 2, 2);
  y->addWidget(AddInputCell(34, "22"), 2, 3);
  Check3 = Check("Check3", "Compute carcass discounts ?", true);
  y->addWidget(Check3, 3, 0, 1, 4);
  y->addWidget(AddLabelCell(31, "Underweight, $/cwt carcass"), 4, 0, 1, 3);
  y->addWidget(AddInputCell(31, "22"), 4, 3);
  y->addWidget(AddLabelCell(32, "Overweight, $/cwt carcass"), 5, 0, 1, 3);
  y->addWidget(AddInputCell(32, "33"), 5, 3);
  layout->addWidget(discounts, 3, 1);

  // Sensitivity and breakeven.
  auto* sensitivity = Named(new QGroupBox, "FrameSensitivity");
  auto* s = new QVBoxLayout(sensitivity);
  Label5 = Caption("Label5", "Sensitivity for Se && -Ch");
  Label5->setAlignment(Qt::AlignCenter);
  s->addWidget(Label5);
  s->addWidget(Check14[0] = Check("Check14(0)", "-30 d from predicted"));
  s->addWidget(Check14[1] = Check("Check14(1)", "+30 d from predicted"));
  layout->addWidget(sensitivity, 4, 0);
  auto* breakeven = Named(new QGroupBox("Breakeven analysis"), "FrameBreakeven");
  auto* b = new QGridLayout(breakeven);
  const char* breakevens[] = {"Select", "Choice", "YG", "BkGnd lot", "Sale SBW", "None"};
  // "None" is the last index and the starting choice, so no breakeven is selected until the user
  // asks for one.
  for (int i = 0; i < 6; ++i) Option4[i] = Option(Indexed("Option4", i), breakevens[i], i == 5);
  const int shown[] = {5, 0, 1, 2, 3, 4};
  // Shows "None" first although its index is 5: k2 = 0 puts index 5 at row 0, column 0, and k2 = 4
  // puts index 3 at row 1, column 1.
  for (int k2 = 0; k2 < 6; ++k2) b->addWidget(Option4[shown[k2]], k2 / 3, k2 % 3);
  layout->addWidget(breakeven, 4, 1);
  return ScrollingPage(content);
}

// Starts with the monthly source on and the daily weather source off. The ticks are set before any
// handler is connected, so the enabled states below are written out to agree with them.
QWidget* frmGrow::BuildEnvironmentTab() {
  auto* content = new QWidget;
  auto* layout = new QGridLayout(content);

  auto* monthly = Named(new QGroupBox, "FrameMonthly");
  auto* m = new QGridLayout(monthly);
  Check13 = Check("Check13", "Use monthly average across years for environment information ?", true);
  m->addWidget(Check13, 0, 0, 1, 5);
  m->addWidget(AddLabelCell(7, "Weather file name"), 1, 0);
  QLineEdit* file = AddInputCell(21);
  // The path is filled in by the file commands and cannot be typed, so that the name shown stays
  // tied to the grid's contents.
  file->setReadOnly(true);
  m->addWidget(file, 2, 0);
  EnvNew = Picture("EnvNew", "New monthly environmental data file");
  EnvOpen = Picture("EnvOpen", "Open monthly environmental data file");
  EnvSaveAs = Picture("EnvSaveAs", "Save monthly environmental data file");
  Command14 = Picture("Command14", "View monthy environenmental data file");
  // The four buttons follow the path box in columns 1 to 4, which is why the check box above and
  // the grid below span five columns.
  int col = 1;
  for (QToolButton* b : {EnvNew, EnvOpen, EnvSaveAs, Command14}) m->addWidget(b, 2, col++);
  FG2 = Named(new ui::FlexGrid, "FG2");
  // A title row and twelve months by a month name and eight values. EnvironmentGridCells and
  // SetEnvironmentGridCells address rows 1 to 12 and columns 1 to 8 directly, so the size must not
  // shrink.
  FG2->SetRows(13);
  FG2->SetCols(9);
  FG2->SetFixedCols(1);
  FG2->setMinimumHeight(ui::TwipsToPixelsY(3200));
  // As with the period grid, the edit box lives in the viewport and is kept out of the layout.
  TxtEdit = Named(new QLineEdit(FG2->viewport()), "TxtEdit");
  TxtEdit->hide();
  m->addWidget(FG2, 3, 0, 1, 5);
  layout->addWidget(monthly, 0, 0, 1, 2);

  FrameDailyWeather = Named(new QGroupBox, "FrameDailyWeather");
  auto* d = new QGridLayout(FrameDailyWeather);
  Check12 = Check("Check12", "Use weather data for environment information ?");
  // The user cannot tick this box, but code can, as when a document is loaded, and Check12_Click
  // then runs all the same.
  Check12->setEnabled(false);
  QLineEdit* weather = AddInputCell(13);
  weather->setReadOnly(true);
  WeatherFileOpen = Picture("WeatherFileOpen", "Open environenmental data file");
  WeatherFileView = Picture("WeatherFileView", "View environenmental data file");
  WeatherFileOpen->setEnabled(false);
  WeatherFileView->setEnabled(false);
  d->addWidget(Check12, 0, 0, 1, 3);
  d->addWidget(weather, 1, 0);
  d->addWidget(WeatherFileOpen, 1, 1);
  d->addWidget(WeatherFileView, 1, 2);
  // While the frame is disabled its children cannot be used, even if Check12_Click has enabled the
  // buttons one by one.
  FrameDailyWeather->setEnabled(false);
  layout->addWidget(FrameDailyWeather, 1, 0, 1, 2);

  auto* options = Named(new QGroupBox, "FrameEnvironmentOptions");
  auto* o = new QVBoxLayout(options);
  Check9 = Check("Check9", "Adjust NEm to heat/cold Stress ?");
  Check25 = Check("Check25", "Adjust for Tp (acclimatization, a2) ?");
  Check25->setEnabled(false);
  Check10 = Check("Check10", "Adjust DMI  due to environment effect?");
  Check28 = Check("Check28", "Alert if environmental model  is not used?", true);
  for (QCheckBox* c : {Check9, Check25, Check10, Check28}) o->addWidget(c);
  layout->addWidget(options, 2, 0);
  auto* units = Named(new QGroupBox("Units"), "FrameEnvironmentUnits");
  auto* u = new QVBoxLayout(units);
  // A set apart from the Unit options of the inputs tab. It tells the units of this grid's values,
  // and its metric state is passed on when the grid is saved or read for a simulation.
  u->addWidget(Option5[0] = Option("Option5(0)", "Metric", true));
  u->addWidget(Option5[1] = Option("Option5(1)", "English"));
  layout->addWidget(units, 2, 1);
  return ScrollingPage(content);
}

QWidget* frmGrow::BuildSettingsTab() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  Fg3 = Named(new ui::FlexGrid, "Fg3");
  // A disabled grid starts no edit, so the settings are protected until changes are enabled.
  Fg3->setEnabled(false);
  TxtEdit2 = Named(new QLineEdit(Fg3->viewport()), "TxtEdit2");
  TxtEdit2->hide();
  layout->addWidget(Fg3, 0, 0, 1, 3);
  Check26 = Check("Check26", "Enable changes in the Settings values?");
  Command19 = Picture("Command19", "Apply settings");
  Command18 = Picture("Command18", "Save settings");
  layout->addWidget(Check26, 1, 0);
  layout->addWidget(Command19, 1, 1);
  layout->addWidget(Command18, 1, 2);
  // The grid gets the spare height, and the row of commands stays at the bottom.
  layout->setRowStretch(0, 1);
  return page;
}

// Fits the subwindow to its content within the room of the main window, then staggers it against
// the windows already open. It must run after BuildLayout and once the subwindow stands in an MDI
// area, because it reads the size hints and the area's list of windows.
void frmGrow::PlaceInMainWindow() {
  subWindow_->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  // At least the designed 9735 x 7920 twips, and as large as the largest tab wants.
  const QSize frame = subWindow_->sizeHint() - sizeHint();
  // The hint of the content plus title bar and borders, raised in each direction to the designed
  // size, which is 649 by 528 pixels at 96 dots per inch.
  const QSize wanted = (sizeHint() + frame).expandedTo(ui::TwipsToPixels(QSize(9735, 7920)));
  QSize room = wanted;
  // The main window is asked for the room and its answer limits the size. If the area sits in some
  // other window, the wanted size itself counts as the room.
  if (auto* main = qobject_cast<frmRUVX*>(subWindow_->mdiArea()->window())) room = main->MakeRoomFor(wanted);
  // Each further window a title bar lower and further right, so that the ones below still show,
  // and smaller by as much where the area is full; the steps start again a third of the way in.
  const int step = subWindow_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subWindow_);
  // With a room of 900 by 600 and a title bar of 24 this is 600 / 3 / 24 = 8 steps. The inner max
  // prevents a division by zero where the style reports no height, and the outer one keeps the
  // remainder below from dividing by zero in a very small room.
  const int steps = std::max(1, std::min(room.width(), room.height()) / 3 / std::max(step, 1));
  // The new window is already in the list, so it is taken off. The first window gets 0 and no
  // offset; with two others open and a title bar of 24 the offset is 48.
  const int others = static_cast<int>(subWindow_->mdiArea()->subWindowList().size()) - 1;
  const int offset = (others % steps) * step;
  // The order matters: the size is first cut to the room left beyond the offset and then raised to
  // the smallest usable size, so the minimum wins in a tight area.
  const QSize size = wanted.boundedTo(room - QSize(offset, offset)).expandedTo(subWindow_->minimumSizeHint());
  subWindow_->resize(size);
  // Where the minimum size has won, the full offset could push the window over the edge, so it is
  // pulled back: a room of 900, a width of 880 and an offset of 48 give a left edge of 20. The max
  // keeps the upper bound from falling below 0, which std::clamp does not allow.
  subWindow_->move(std::clamp(offset, 0, std::max(0, room.width() - size.width())),
                   std::clamp(offset, 0, std::max(0, room.height() - size.height())));
}

}  // namespace ruvx
