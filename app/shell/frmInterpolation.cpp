/*
 * Estimates Y-values from known XY points by one of four interpolation methods or a straight-line
 * fit. The user fills the left grid with points and the X column of the right one; EstimateValues
 * reads both, calls the numeric library for each X and writes the answers beside them. Row 0 of
 * either grid holds headings and column 0 the row numbers, so data starts at row 1, column 1. One
 * shared window serves the program and is made anew after it has been closed.
 */
#include "app/shell/frmInterpolation.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/CellEditor.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "numerics/MathFunc.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

namespace {

constexpr int kWidthTwips = 7065;
constexpr int kHeightTwips = 7770;
// The boxes Text1 and Text2 start with the text "5" to match; a change here has to be made there
// too.
constexpr int kStartRows = 5;
constexpr char kEstimateFailed[] = "Error";  // what a failed estimate shows

QPointer<frmInterpolation>& SharedPointer() {
  static QPointer<frmInterpolation> shared;
  return shared;
}

using ui::Place;

// A cell's number: the text read with a "0" before it, so ".5" is 0.5 and an empty cell 0. A
// signed number does not read that way and is taken as it stands; other text is no number.
std::optional<double> CellNumber(const QString& cell) {
  const std::string text = cell.toStdString();
  double value = 0;
  if (rt::ParseNumber("0" + text, value) || rt::ParseNumber(text, value)) return value;
  return std::nullopt;
}

// Carries the message for a cell that is no number from the row reader out to the end of
// EstimateValues, which shows it. It is not an rt::Error and needs its own catch.
struct Abandon {
  QString message;
};

}  // namespace

frmInterpolation::frmInterpolation(QWidget* parent) : QDialog(parent) {
  setObjectName("frmInterpolation");
  // Closing throws away the grids with the window, so the next Shared() starts with empty ones.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle("Interpolation");
  setFixedSize(ui::TwipsToPixelsX(kWidthTwips), ui::TwipsToPixelsY(kHeightTwips));
  const QFont arial("Arial", 9);

  Label1 = new QLabel("Known XY datapoints", this);
  FG1 = new QTableWidget(this);
  Label3 = new QLabel("Computed Y-values", this);
  FG2 = new QTableWidget(this);
  Label2 = new QLabel("Number of rows", this);
  Text1 = new QLineEdit("5", this);
  Command9 = new QToolButton(this);
  Command9->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  Command9->setToolTip("Apply");
  Label4 = new QLabel("Number of rows", this);
  Text2 = new QLineEdit("5", this);
  Command3 = new QToolButton(this);
  Command3->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  Command3->setToolTip("Apply");
  Frame2 = new QGroupBox("Options", this);
  const char* methods[5] = {"Lagrange", "Barycentric", "Newton", "Cubic spline", "Linear regression"};
  for (int i = 0; i < 5; ++i) {
    // Having the same parent makes the buttons exclude one another, so Frame2 must hold these five
    // and no unrelated radio button.
    Option1[i] = new QRadioButton(methods[i], Frame2);
    // Places count from the frame's corner: the last button starts at 240 + 4 * 300 = 1440 and
    // ends at 1695, inside the frame's 1800.
    Place(Option1[i], 120, 240 + i * 300, 2000, 255);
  }
  // One method is chosen from the start, which EstimateValues relies on: its last branch takes the
  // fifth without testing it.
  Option1[0]->setChecked(true);
  Command1 = new QPushButton("&Estimate", this);
  Command2 = new QPushButton("&Close", this);
  TxtEdit1 = new QLineEdit(this);
  TxtEdit2 = new QLineEdit(this);
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Text1, Text2, TxtEdit1, TxtEdit2})
    w->setFont(arial);

  Place(Label1, 120, 120, 3000, 255);
  Place(FG1, 120, 400, 3300, 4200);
  Place(Label3, 3600, 120, 3000, 255);
  Place(FG2, 3600, 400, 3300, 4200);
  Place(Label2, 120, 4720, 1400, 255);
  Place(Text1, 1560, 4680, 800, 315);
  Place(Command9, 2440, 4660, 360, 360);
  Place(Label4, 3600, 4720, 1400, 255);
  Place(Text2, 5040, 4680, 800, 315);
  Place(Command3, 5920, 4660, 360, 360);
  Place(Frame2, 120, 5160, 3300, 1800);
  Place(Command1, 3600, 6360, 1500, 400);
  Place(Command2, 5400, 6360, 1500, 400);

  for (QTableWidget* grid : {FG1, FG2}) {
    // One row more than the data rows, for the headings.
    LayOutTextGrid(grid, kStartRows + 1, 3);
    grid->setColumnWidth(0, ui::TwipsToPixelsX(500));
    grid->setColumnWidth(1, ui::TwipsToPixelsX(1300));
    grid->setColumnWidth(2, ui::TwipsToPixelsX(1300));
  }
  Editor1 = new CellEditor(FG1, TxtEdit1, CellEditor::EnterKey::Stays);
  Editor2 = new CellEditor(FG2, TxtEdit2, CellEditor::EnterKey::Stays);

  // Load.
  for (QTableWidget* grid : {FG1, FG2}) {
    SetCellText(grid, 0, 1, "X");
    SetCellText(grid, 0, 2, "Y");
  }
  AssignRowNumbers();
  TxtEdit1->clear();
  TxtEdit2->clear();

  connect(Command9, &QToolButton::clicked, this, [this] { ApplyRowCount(Text1, FG1); });
  connect(Command3, &QToolButton::clicked, this, [this] { ApplyRowCount(Text2, FG2); });
  connect(Command1, &QPushButton::clicked, this, &frmInterpolation::EstimateValues);
  connect(Command2, &QPushButton::clicked, this, &QDialog::close);
}

frmInterpolation& frmInterpolation::Shared() {
  QPointer<frmInterpolation>& shared = SharedPointer();
  if (!shared) shared = new frmInterpolation();
  return *shared;
}

bool frmInterpolation::SharedExists() { return !SharedPointer().isNull(); }

// Raising and activating matter when the window is already open behind others, where show() alone
// changes nothing.
void frmInterpolation::ShowShared() {
  frmInterpolation& window = Shared();
  window.show();
  window.raise();
  window.activateWindow();
}

// Renumbers both grids whichever of them changed, and moves the current cell of each back to the
// first X.
void frmInterpolation::AssignRowNumbers() {
  for (QTableWidget* grid : {FG1, FG2}) {
    for (int r = 1; r < grid->rowCount(); ++r) SetCellText(grid, r, 0, QString::fromStdString(rt::Str(r)));
    if (grid->rowCount() > 1) grid->setCurrentCell(1, 1);
  }
}

// Takes a count above 3 and up to 32766; anything else leaves the grid as it is, without a
// message. Halves round to the even number under the default rounding mode, so 4.5 gives 4 rows
// and 5.5 gives 6. The heading row is added on top, 32767 rows in all at the most.
void frmInterpolation::ApplyRowCount(QLineEdit* box, QTableWidget* grid) {
  const double rows = rt::Val(box->text().toStdString());
  if (rows <= 3) return;
  // Beyond a grid anyone can fill, the count is refused as a row count of 3 or less is.
  if (rows > 32766) return;
  SetGridRows(grid, static_cast<int>(std::nearbyint(rows)) + 1);
  AssignRowNumbers();
}

// Reads both grids, computes all answers, and writes them in one go at the end. An error on the
// way therefore leaves the Y column of the right grid as it was.
void frmInterpolation::EstimateValues() {
  ui::WaitCursor hourglass;
  // Cells still being edited are committed first, because the reading below sees only what stands
  // in the grids.
  Editor1->Commit();
  Editor2->Commit();
  try {
    // Collects the rows that have an X and remembers their grid row. With X in rows 1 and 3, rows
    // becomes {1, 3} and xs has two values, so list positions and grid rows differ. A Y without an
    // X is passed over; an empty Y beside an X counts as 0.
    auto readColumn1 = [](QTableWidget* grid, std::vector<int>& rows, std::vector<double>& xs,
                          std::vector<double>* ys) {
      for (int r = 1; r < grid->rowCount(); ++r) {
        const QString xText = CellText(grid, r, 1);
        if (xText.isEmpty()) continue;
        std::optional<double> x = CellNumber(xText);
        // Without a list for Y, a plain 0 stands in so that the check below looks at X alone.
        std::optional<double> y = ys ? CellNumber(CellText(grid, r, 2)) : std::optional<double>(0);
        if (!x || !y)
          throw Abandon{"The value in row" + QString::fromStdString(rt::Str(r)) +
                        " is not a number. Computation abandoned."};
        rows.push_back(r);
        xs.push_back(*x);
        if (ys) ys->push_back(*y);
      }
    };

    std::vector<int> knownRows, estimateRows;
    std::vector<double> knownX, knownY, estimateX;
    readColumn1(FG1, knownRows, knownX, &knownY);
    // Counts the points actually read, not the rows of the grid, and applies to every method.
    if (knownX.size() < 3) {
      ui::MsgBox("At least 3 points are required. Computation abandoned.", ui::Buttons::OK, ui::Icon::Critical);
      return;
    }
    readColumn1(FG2, estimateRows, estimateX, nullptr);
    if (estimateX.empty()) return;

    // The lists become arrays that start at index 0, as the Base0 routines take them, with n
    // points at 0 to n - 1.
    const rt::DoubleArray X = rt::DoubleArray::of(knownX, 0);
    const rt::DoubleArray Y = rt::DoubleArray::of(knownY, 0);
    const int32_t n = static_cast<int32_t>(knownX.size());
    calvora::MathFunc& library = MathLibrary();
    // Gets exactly one entry for each X, failures included, so that entry i belongs to
    // estimateRows[i].
    std::vector<QString> results;
    for (double x : estimateX) {
      std::string message;  // the library's own report of a failure is not shown
      double estimate = 0;
      if (Option1[0]->isChecked()) {
        estimate = library.Interpolate_LagrangeBase0(X, Y, n, x, message);
      } else if (Option1[1]->isChecked()) {
        estimate = library.Interpolate_BarycentricBase0(X, Y, n, x, message);
      } else if (Option1[2]->isChecked()) {
        estimate = library.Interpolate_NewtonBase0(X, Y, n, x, false, message);
      } else if (Option1[3]->isChecked()) {
        estimate = library.Interpolate_CubicSplineBase0(X, Y, n, x, 1E+99, 1E+99, &message).toDouble();
      } else {
        rt::DoubleArray sig(0, n - 1);
        sig.fill(1E-30);
        int32_t mwt = 0;
        double a = 0, b = 0, siga = 0, sigb = 0, chi2 = 0, q = 0;
        library.Reg_FitXY0(X, Y, n, sig, mwt, a, b, siga, sigb, chi2, q);
        // The fit yields a line, and the estimate is the line's height at x: a = 1, b = 2 and x =
        // 3 give 7.
        estimate = a + b * x;
      }
      // The library's markers of a failed interpolation (-1E-99) and of a spline interval of no
      // width (+1E-99) are no estimate: the cell says so instead of showing them rounded to 0.
      if (!Option1[4]->isChecked() && (estimate == -1E-99 || estimate == 1E-99)) {
        results.push_back(kEstimateFailed);
        continue;
      }
      int16_t align = 0;
      // The estimate is turned into text and read back, so the cell shows the value as rounded for
      // the field. The alignment returned in align is not used here.
      const std::string rounded = FormatFixedWidth(estimate, 10, 2, align);
      double value = 0;
      // Too wide for its field: the field's own "n/a" is what the user sees.
      if (!rt::ParseNumber(rounded, value)) {
        results.push_back("n/a");
        continue;
      }
      // Adding 0.0 turns a negative zero into a plain one and changes no other value, so the sum
      // is not redundant.
      results.push_back(QString::fromStdString(rt::NumberText(value + 0.0)));  // no "-0"
    }
    for (size_t i = 0; i < results.size(); ++i) SetCellText(FG2, estimateRows[i], 2, results[i]);
  } catch (const Abandon& abandon) {
    // Reached before any result is written, so one bad cell stops the whole run and not just its
    // own row.
    ui::MsgBox(abandon.message, ui::Buttons::OK, ui::Icon::Critical);
  } catch (const rt::Error& e) {
    ui::MsgBox(QString::fromStdString(e.description()), ui::Buttons::OK, ui::Icon::Critical);
  }
}

}  // namespace ruvx
