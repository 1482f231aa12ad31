// The growth print selection: which result columns and which days the growing/finishing
// window prints from its daily result grid. The dialog is hidden, never discarded, when it
// closes, so its ticks and both day boxes stay for the caller and for the next use.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ruvx {

class frmPrintGrowth : public QDialog {
  Q_OBJECT
 public:
  static frmPrintGrowth& Shared();

  // The positions the "&Default" button ticks, which are also the columns ticked at first.
  static constexpr std::array<int, 7> kDefaultItems{0, 1, 2, 5, 6, 9, 11};

  // Prepares the dialog for a print of the growth simulation: the finishing day proposes the
  // last simulated day, the list holds the non-empty column titles with the default columns
  // ticked. The starting day keeps its value from the previous use.
  void Prepare(const QStringList& columnTitles, int lastSimulatedDay);
  // Shows the dialog modal, placed by half the difference between the screen's size and
  // `owner`'s (the whole screen when there is no owner).
  void ShowFor(const QWidget* owner);
  // The days on feed to print after the dialog closed with OK: the starting day (below 0 taken
  // as 0) and the finishing day, each a whole number. False when nothing is to be printed: the
  // dialog was cancelled or closed, the finishing day is empty or comes before the starting day.
  // A box whose text is no number raises 13.
  bool ChosenDays(int& startDay, int& finishDay) const;
  // The ticked items, by position.
  std::vector<int> TickedItems() const;

  QListWidget* List1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  std::array<QLineEdit*, 2> InputCell{};
  QPushButton* Command1 = nullptr;  // Select All
  QPushButton* Command2 = nullptr;  // Select None
  QPushButton* Command4 = nullptr;  // Default
  QPushButton* Command3 = nullptr;  // Ok
  QPushButton* Command5 = nullptr;  // Cancel

 private:
  explicit frmPrintGrowth(QWidget* parent = nullptr);
  void TickAll(bool ticked);
  void TickDefault();
};

}  // namespace ruvx
