// The profit-analysis table and the quick summary of the summary report.
#include "app/results/ProfitAnalysis.h"

#include "app/growing/UnitConv.h"
#include "app/results/Printout.h"
#include "app/shell/Helpers.h"
#include "app/shell/frmInfo.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QString>

namespace ruvx {

namespace {
constexpr char kCrLf[] = "\r\n";

std::string NotAvailable(int32_t width) {
  int16_t right = kAlignRight;
  return PadAlign("n/a", width, right);
}

// A figure of the quick summary in its field: with fewer decimals when it needs more room, and
// only when it has none to give in a field as wide as it needs, so that a total cost of $1,000
// a head or an initial weight of 1,000 lb shows as a figure, not as "n/a".
std::string WholeFigure(const rt::Variant& value, int32_t width, int32_t decimals) {
  for (int32_t places = decimals; places >= 0; --places) {
    const std::string field = FieldOf(value, width, places);
    if (field != NotAvailable(width)) return field;
  }
  for (int32_t wider = width + 1; wider <= width + 24; ++wider) {
    const std::string field = FieldOf(value, wider, 0);
    if (field != NotAvailable(wider)) return field;
  }
  return NotAvailable(width);  // a typed text that is no figure and reads "n/a" itself
}

// The identifier in its 13 characters: a longer one keeps its first and last six characters
// around a "~", so that runs named alike ("Steers, pen 12", "Steers, pen 13") stay apart.
std::string IdentifierField(const std::string& id) {
  constexpr int kWidth = 13;
  QString text = QString::fromStdString(id);
  if (text.size() > kWidth) text = text.left(6) + QLatin1Char('~') + text.right(6);
  int16_t left = kAlignLeft;
  return FormatFixedWidth(rt::Variant(text.toStdString()), kWidth, 0, left);
}
}  // namespace

int BreakevenEndPoint(const std::array<bool, 6>& option4) {
  for (int item = 0; item <= 4; ++item)
    if (option4[item]) return item + 1;
  return 0;
}

std::string BreakevenName(int be, double desiredYG) {
  switch (be) {
    case 1: return "Select USDA";
    case 2: return "Choice USDA";
    case 3: return "YG = " + FieldOf(desiredYG, 3, 1);
    case 4: return "BkGrd lot";
    case 5: return "Sale SBW";
    default: return "";
  }
}

ProfitGrid ComputeProfitGrid(const ProfitInputs& in) {
  ProfitGrid grid{};
  const double saleBase = in.SalePrice - 10 * in.Step;
  const double purchaseBase = in.PurchasePrice - 4 * in.Step;
  double sold = in.SoldSBW;
  if (in.CarcassBasis) sold = sold * in.DressingPercent / 100;
  for (int i = 1; i <= 20; ++i)
    for (int j = 1; j <= 7; ++j)
      grid[i][j] = (i * in.Step + saleBase) * sold - (j * in.Step + purchaseBase) * in.InitialSBW - in.OtherCosts;
  return grid;
}

std::vector<std::string> ProfitAnalysisLines(const ProfitInputs& in) {
  if (in.Be < 1 || in.Be > 5) return {};
  // A table of an end point the run did not report would price nothing sold.
  if (!in.EndPointComputed)
    return {"", "***** NO PROFIT ANALYSIS FOR: " + BreakevenName(in.Be, in.DesiredYG) +
                    " (its end point is not ticked) *****"};
  // The table steps nine intervals below the sale price and three below the purchase price: an
  // interval that takes a price the user entered to 0 or below would price cattle at nothing.
  const bool saleToZero = in.SalePrice > 0 && in.SalePrice - 9 * in.Step <= 0;
  const bool purchaseToZero = in.PurchasePrice > 0 && in.PurchasePrice - 3 * in.Step <= 0;
  if (saleToZero || purchaseToZero)
    return {"", "***** NO PROFIT ANALYSIS FOR: " + BreakevenName(in.Be, in.DesiredYG) + " (its price interval of " +
                    rt::Trim(FieldOf(in.Step, 10, 2)) + " $/kg takes its prices to 0 or below) *****"};
  const ProfitGrid grid = ComputeProfitGrid(in);
  const double saleBase = in.SalePrice - 10 * in.Step;
  const double purchaseBase = in.PurchasePrice - 4 * in.Step;
  // Prices are per kg; English tables show them per pound.
  auto price = [&](double perKg) { return in.MetricUnits ? perKg : UnitConv(perKg, 0, *in.Settings); };
  std::vector<std::string> lines;
  lines.push_back("");
  lines.push_back("***** PROFIT ANALYSIS ($/hd) FOR: " + BreakevenName(in.Be, in.DesiredYG) + " *****");
  lines.push_back(RuleOf(69, '='));
  lines.push_back(in.MetricUnits ? "Sale                --- Purchase Price ($/kg SBW) ---"
                                 : "Sale                --- Purchase Price ($/lb SBW) ---");
  std::string head = "Price  ";
  for (int j = 1; j <= 7; ++j) head += FieldOf(price(j * in.Step + purchaseBase), 6, 2) + "   ";
  lines.push_back(head);
  lines.push_back(std::string(6, ' ') + RuleOf(63));
  for (int i = 1; i <= 20; ++i) {
    std::string row = FieldOf(price(i * in.Step + saleBase), 4, 2) + " | ";
    for (int j = 1; j <= 7; ++j) row += FieldOf(grid[i][j], 8, 2) + " ";
    lines.push_back(row);
  }
  return lines;
}

ProfitInputs ProfitInputsOf(int be, const SimulationRecord& record, const SummaryColumns& columns,
                            const ResultInputs& inputs) {
  ProfitInputs in;
  in.Be = be;
  in.DesiredYG = record.DesiredYG;
  in.Step = inputs.ModelSettings(18);
  in.PurchasePrice = record.PurchasePrice;
  in.InitialSBW = record.InitialSBW;
  in.CarcassBasis = Ticked(inputs.CarcassBasis);
  in.MetricUnits = inputs.Metric;
  in.Settings = &inputs.ModelSettings;
  if (be < 1 || be > 5) return in;
  in.EndPointComputed = columns.Shown[static_cast<size_t>(be)];
  const SummaryColumn& column = columns.Column[static_cast<size_t>(be)];
  in.SalePrice = record.EndPointPrice(be);
  in.SoldSBW = record.DailySBW(record.EndPointDay(be));
  in.DressingPercent = column.DressingPercent;
  for (size_t item = 2; item <= 12; ++item) in.OtherCosts += column.CostItem[item];
  return in;
}

void SetQuickSummarySlots(QuickSummaryInputs& in, const SummaryColumns& columns) {
  in.ShownSlots.clear();
  for (int k = 1; k <= 5; ++k) {
    if (!columns.Shown[static_cast<size_t>(k)]) continue;
    const SummaryColumn& c = columns.Column[static_cast<size_t>(k)];
    in.ShownSlots.push_back(k);
    in.Slots[static_cast<size_t>(k)] = QuickSummarySlot{c.Day, c.TotalDMI, c.ADG, c.FeedConversion, c.CostItem[13],
                                                         c.NetReturn};
  }
}

std::string QuickSummaryHead(const QuickSummaryInputs& in) {
  static const char* const kShort[] = {"", "------Select----- ", "----Low Choice--- ", "--------YG------- ",
                                       "----BkGrd Days--- ", "-----Live BW----- "};
  static const char* const kLong[] = {"",
                                      "-----------------Select---------------- ",
                                      "---------------Low Choice-------------- ",
                                      "-------------------YG------------------ ",
                                      "---------------BkGrd Days-------------- ",
                                      "----------------Live BW---------------- "};
  std::string head = "ID#---------- -iBW- -Age- -AFBW- ";
  for (int k : in.ShownSlots) head += in.ShortForm ? kShort[k] : kLong[k];
  head += kCrLf;
  head += in.Metric ? "               kg     mo    kg   " : "               lb     mo    lb   ";
  for (size_t n = 0; n < in.ShownSlots.size(); ++n)
    head += in.ShortForm ? "-DOF- -DMI- -ADG- " : "-DOF- -DMI- -ADG- -FC-- -Cost- -Return- ";
  head += kCrLf;
  head += std::string(33, ' ');
  const std::string mass = in.Metric ? "kg/d" : "lb/d";
  for (size_t n = 0; n < in.ShownSlots.size(); ++n)
    head += in.ShortForm ? "  d    " + mass + "  " + mass + " " : "  d    " + mass + "  " + mass + "        $/hd     $/hd  ";
  head += kCrLf;
  head += kCrLf;
  return head;
}

std::string QuickSummaryRunLine(const QuickSummaryInputs& in) {
  std::string line = IdentifierField(in.Id) + " ";
  line += WholeFigure(in.InitialWeight, 5, 1) + " ";
  line += WholeFigure(in.Age, 4, 0) + "  ";
  line += WholeFigure(in.AdjustedFinalWeight, 6, 1) + " ";
  auto mass = [&](double kg) { return in.Metric ? kg : UnitConv(kg, 1, *in.Settings); };
  for (int k : in.ShownSlots) {
    const QuickSummarySlot& slot = in.Slots[k];
    line += WholeFigure(slot.Days, 5, 0) + " ";
    const std::optional<double> dailyDMI = Ratio(slot.TotalDMI, slot.Days);
    line += (dailyDMI ? WholeFigure(mass(*dailyDMI), 5, 2) : NotAvailable(5)) + " ";
    line += WholeFigure(mass(slot.ADG), 5, 2) + " ";
    if (!in.ShortForm) {
      line += WholeFigure(slot.FeedConversion, 5, 2) + " ";
      line += WholeFigure(slot.TotalCosts, 6, 2) + " ";
      line += WholeFigure(slot.NetReturn, 8, 2) + " ";
    }
  }
  return line + kCrLf;
}

void AppendQuickSummary(const QuickSummaryInputs& in) {
  frmInfo& info = frmInfo::Shared();
  if (info.Text().isEmpty()) {
    info.Append(QString::fromStdString(QuickSummaryHead(in)));
    info.SetSizeTwips(12600, ui::PixelsToTwipsY(info.height()));
    info.Check2->setChecked(true);
    info.Check3->setChecked(true);
    info.show();
  }
  info.Append(QString::fromStdString(QuickSummaryRunLine(in)));
}

}  // namespace ruvx
