/*
 * Builds the texts the growing window shows: its caption, the messages about refused boxes,
 * settings and document values, and the headings of two grids. The functions only return text;
 * showing it is left to the caller. The longer settings messages are put together from one-line
 * pieces, each pairing a setting's name with the reason it was refused. Headings come from tables
 * that hold a metric and an English text for each column.
 */
#include "app/growing/WindowTexts.h"

#include "app/growing/ModelSettings.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Error.h"

namespace ruvx {

// The limit of 50 is passed for the path alone; the fixed words around it come on top.
QString DocumentCaption(const QString& path) {
  constexpr int kLongest = 50;
  const QString head = "RUVX - Growing/Finishing Cattle (";
  return head + QString::fromStdString(ShortenPath(path.toStdString(), kLongest)) + ")";
}

// `fault` follows the tab's name directly, so it must read as the rest of the sentence.
QString BoxRefusedMessage(const QString& name, const QString& tabs, const std::string& fault) {
  return name + " on the " + tabs + " tab " + QString::fromStdString(fault);
}

QString SettingsLinesRefused(const std::vector<std::pair<int, std::string>>& lines) {
  QString text = "RUVX Settings file: these lines cannot be used; their settings take the values delivered with the "
                 "program:";
  for (const auto& [line, words] : lines)
    text += "\n   line " + QString::number(line) + ", " + SettingRefused(line - 1, words) + "; " +
            QString::fromStdString(SettingsValueText(DeliveredSetting(line - 1))).trimmed() + " is used";
  return text;
}

QString SettingRefused(int index, const std::string& words) {
  return "\"" + QString::fromStdString(SettingName(index)) + "\": " + QString::fromStdString(words);
}

// Each entry must already be worded in full, as it is added unchanged on its own line. An empty
// list still gives the heading.
QString SettingsNotApplied(const std::vector<QString>& refused) {
  QString text = "These settings were not applied and keep the values they had:";
  for (const QString& cell : refused) text += "\n   " + cell;
  return text;
}

QString SettingsNotSaved(const std::vector<QString>& refused) {
  QString text = "The settings file was not saved: these settings cannot be used and keep the values they had:";
  for (const QString& cell : refused) text += "\n   " + cell;
  return text;
}

namespace {
struct Title {
  const char* metric;
  const char* english;
};
// The position in the table is the grid's column number, so a column whose heading is the same in
// both units still needs its pair. Adding too few rows would compile and leave null titles at the
// end.
constexpr Title kResultTitles[kResultGridCols] = {
    {"DOF", "DOF"},
    {"Date", "Date"},
    {"ME, Mcal/kg", "ME, Mcal/lb"},
    {"NEm, Mcal/kg", "NEm, Mcal/lb"},
    {"NEg, Mcal/kg", "NEg, Mcal/lb"},
    {"SBW, kg", "SBW, lb"},
    {"DMI, kg/d", "DMI, lb/d"},
    {"FFM, kg/d", "FFM, lb/d"},
    {"EFG, Mcal", "EFG, Mcal"},
    {"SWG, kg/d", "SWG, lb/d"},
    {"CWP, %", "CWP, %"},
    {"CW, kg", "CW, lb"},
    {"EqSBW, kg", "EqSBW, lb"},
    {"EqCW, kg", "EqCW, lb"},
    {"Tc, oC", "Tc, oF"},
    {"Tp, oC", "Tp, oF"},
    {"RHC, %", "RHC, %"},
    {"Wind, kph ", "Wind, mph "},
    {"HRS, h", "HRS, h"},
    {"Mud, cm", "Mud, in"},
    {"Hair, cm", "Hair, in"},
    {"Mud 1 Adj.", "Mud 1 Adj."},
    {"Mud 2 Adj.", "Mud 2 Adj."},
    {"Hair Adj.", "Hair Adj."},
    {"Hide Adj.", "Hide Adj."},
    {"BFAF", "BFAF"},
    {"DMIAFN", "DMIAFN"},
    {"DMIAF", "DMIAF"},
    {"WS, m/s", "WS, m/s"},
    {"CETI, oC", "CETI, oF"},
    {"EI, oC/Mcal/m2/d", "EI, oC/Mcal/m2/d"},
    {"TI, oC/Mcal/m2/d", "TI, oC/Mcal/m2/d"},
    {"Comp", "Comp"},
    {"Activity", "Activity"},
    {"RE, Mcal/d", "RE, Mcal/d"},
    {"HE, Mcal/m2/d", "HE, Mcal/m2/d"},
    {"IN, oC/Mcal/m2/d", "IN, oC/Mcal/m2/d"},
    {"LCT, oC", "LCT, oF"},
    {"MEcs, Mcal/d", "MEcs, Mcal/d"},
    {"NEmcs, Mcal/d", "NEmcs, Mcal/d"},
    {"NEm Adj.", "NEm Adj."},
    {"Cost, $/d", "Cost, $/d"},
    {"EWG, kg/d", "EWG, lb/d"},
    {"FIG, %", "FIG, %"},
    {"FAT, kg", "FAT, lb"},
    {"EBF, %", "EBF, %"},
    {"YG", "YG"},
};

constexpr Title kPeriodTitles[9] = {
    {"Period", "Period"},
    {"Days", "Days"},
    {"Animals", "Animals"},
    {"BCS", "BCS"},
    {"Activity", "Activity"},
    {"Hide code", "Hide code"},
    {"RDMI", "RDMI"},
    {"ME, Mcal/kg", "ME, Mcal/Lb"},
    {"$/kg DM", "$/Lb DM"},
};

// The column is checked before the table is read: a negative one, or one equal to `count`, raises
// the subscript error. The pointer returned is to a literal, so it stays valid and is not to be
// freed.
const char* Pick(const Title* titles, int count, int column, bool metric) {
  if (column < 0 || column >= count) rt::Raise(rt::kSubscriptOutOfRange);
  return metric ? titles[column].metric : titles[column].english;
}
}  // namespace

const char* ResultGridTitle(int column, bool metric) { return Pick(kResultTitles, kResultGridCols, column, metric); }
const char* PeriodGridTitle(int column, bool metric) { return Pick(kPeriodTitles, 9, column, metric); }

QString DocumentValueRefused(const QString& what, const QString& text, const std::string& reason) {
  // A reason that starts with "which" continues the sentence after a comma; any other follows a
  // semicolon as a clause of its own. The full stop is added here, so the reason should come
  // without one.
  const bool which = reason.rfind("which", 0) == 0;
  return "The document was not saved: " + what + " holds \"" + text + "\"" + (which ? ", " : "; ") +
         QString::fromStdString(reason) + ".";
}

// With no tab name the result is the quoted caption alone, so a box outside the tabs gets no empty
// "on the tab" phrase.
QString DocumentBoxName(const QString& caption, const QString& tabs) {
  return "\"" + caption + "\"" + (tabs.isEmpty() ? QString() : " on the " + tabs + " tab");
}

// The number is written as passed, so 3 reads "period 3"; a caller counting from 0 must add 1
// first.
QString PeriodFeedsName(int period) { return "the ration ingredients of period " + QString::number(period); }

}  // namespace ruvx
