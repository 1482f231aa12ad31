// The window's growth periods: the change handler shared by every input box (the period count
// resizes the period grid, hip height and age re-estimate the frame, the Low Choice price is
// copied to the yield-grade price) and "Ration Ingredients", which edits the feeds of the
// current period through the diet dialog.
#include <QLabel>
#include <algorithm>
#include <array>
#include <vector>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "app/growing/AdjustedFinalWeight.h"
#include "app/growing/PeriodGrid.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/CellEditor.h"
#include "app/shell/Helpers.h"
#include "app/shell/frmFeeds.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

constexpr int kDietCostColumn = 8;

// Runs one statement of the change handler; a failing one is passed over.
template <typename F>
void Skipping(F&& statement) {
  try {
    statement();
  } catch (const rt::Error&) {
  }
}

}  // namespace

std::function<bool(frmFeeds&)> frmGrow::ShowFeedsDialog = [](frmFeeds& dialog) { return dialog.ShowModal(); };

void frmGrow::ConnectPeriodGrid() {
  for (const auto& [field, box] : inputCells_)
    connect(box, &QLineEdit::textChanged, this, [this, field = field] { InputCellChanged(field); });
  connect(Command1, &QPushButton::clicked, this, [this] {
    // A click cannot carry an error away; the feeds stay as they were.
    try {
      EditPeriodFeeds();
    } catch (const rt::Error& e) {
      ui::MsgBox(QString::fromStdString(e.description()), ui::Buttons::OK, ui::Icon::Critical);
    }
  });
}

void frmGrow::InputCellChanged(int index) {
  switch (index) {
    case 5: {
      int16_t count = 0;
      Skipping([&] { count = TypedPeriodCount(InputCell(5)->text().toStdString()); });
      switch (ActionForPeriodCount(count)) {
        case PeriodCountAction::Refuse:
          ui::MsgBox(kTooManyPeriods, ui::Buttons::OK, ui::Icon::Critical);
          return;
        case PeriodCountAction::SetToOne:
          Skipping([&] { InputCell(5)->setText("1"); });  // runs this handler again for "1"
          break;
        case PeriodCountAction::LayOut:
          break;
      }
      Skipping([&] { SetAnimalDietGrid(false); });
      return;
    }
    case 10:
    case 48:
      Skipping([&] {
        Gender gender = Gender::None;
        for (int i = 0; i < 3; ++i)
          if (Option13[static_cast<size_t>(i)]->isChecked()) gender = static_cast<Gender>(i);
        const FrameEstimate e = ComputeFrame(InputValueText(10), InputCell(48)->text().toStdString(), gender,
                                             Flags.MetricUnits, ModelSettings);
        LabelCell(8)->setText(QString::fromStdString(e.frameText));
        LabelCell(9)->setText(QString::fromStdString(e.afsbwText));
        // "N/A" for cattle the equations do not cover says why where the frame score stands.
        LabelCell(8)->setToolTip(e.refusal.empty() ? QString(kFrameScoreTip) : FrameScoreRefusedTip(e.refusal));
      });
      return;
    case 36:
      Skipping([&] {
        // The yield-grade price follows the low Choice price, a value kept whole included.
        const QString text = InputCell(36)->text();
        const auto kept = ConvertedBoxes.find(36);
        if (kept != ConvertedBoxes.end() && kept->second.shown == text)
          ConvertedBoxes[60] = kept->second;
        else
          ConvertedBoxes.erase(60);
        InputCell(60)->setText(text);
      });
      return;
    default:
      return;
  }
}

void frmGrow::EditPeriodFeeds() {
  const int p = FG1->Row();
  if (p == 0) {
    ui::MsgBox(kSelectAPeriod, ui::Buttons::OK, ui::Icon::Information);
    return;
  }
  if (p < 0 || p >= static_cast<int>(PeriodFeeds.size())) rt::Raise(9, "frmGrow");

  frmFeeds dialog(this, Flags.MetricUnits);
  // A period with more feeds than the dialog's rows shows its first rows only; the later slots
  // are kept as they are.
  const long shown = std::min<long>(FeedSlots(PeriodFeeds), frmFeeds::kFeedRows);
  const auto& feeds = PeriodFeeds[static_cast<size_t>(p)];
  // The costs as shown: a cost the user leaves as it was shown keeps its kept value, which the
  // display in $/lb rounds.
  std::vector<QString> shownCosts(static_cast<size_t>(shown) + 1);
  for (long s = 1; s <= shown; ++s) {
    const int row = static_cast<int>(s);
    SetCellText(dialog.FG2, row, frmFeeds::kNameColumn, QString::fromStdString(feeds(kFeedName, s)));
    SetCellText(dialog.FG2, row, frmFeeds::kShareColumn, QString::fromStdString(feeds(kFeedShare, s)));
    shownCosts[static_cast<size_t>(s)] = QString::fromStdString(FeedCostForDialog(feeds(kFeedCost, s), Flags.MetricUnits));
    SetCellText(dialog.FG2, row, frmFeeds::kCostColumn, shownCosts[static_cast<size_t>(s)]);
  }
  dialog.setWindowTitle(QString::fromStdString("Feeds for Period " + rt::Str(p)));
  if (!ShowFeedsDialog(dialog)) return;

  // The period holds the rows confirmed: the named rows, and no feed in the rows the dialog
  // showed after them (a cleared trailing row is gone). Slots the dialog could not show stay.
  std::vector<std::array<std::string, 3>> confirmed;
  for (int r = 1; r <= frmFeeds::kFeedRows; ++r) {
    const std::string name = CellText(dialog.FG2, r, frmFeeds::kNameColumn).toStdString();
    if (name.empty()) break;
    const QString cost = CellText(dialog.FG2, r, frmFeeds::kCostColumn);
    const bool costAsShown = r <= shown && cost == shownCosts[static_cast<size_t>(r)];
    confirmed.push_back({name, CellText(dialog.FG2, r, frmFeeds::kShareColumn).toStdString(),
                         costAsShown ? PeriodFeeds[static_cast<size_t>(p)](kFeedCost, r)
                                     : FeedCostFromDialog(cost.toStdString(), Flags.MetricUnits)});
  }
  for (size_t k = 0; k < confirmed.size(); ++k)
    StoreFeed(PeriodFeeds, p, static_cast<long>(k + 1), confirmed[k][0], confirmed[k][1], confirmed[k][2]);
  for (long s = static_cast<long>(confirmed.size()) + 1; s <= shown; ++s) StoreFeed(PeriodFeeds, p, s, {}, {}, {});

  const QString computed = dialog.Label4->text();
  if (ToDouble(computed.toStdString()) != ToDouble(FG1->TextMatrix(p, kDietCostColumn).toStdString()) &&
      ui::MsgBox(kReplaceDietCost, ui::Buttons::YesNo) == ui::Answer::Yes)
    FG1->SetTextMatrix(p, kDietCostColumn, computed);
}

}  // namespace ruvx
