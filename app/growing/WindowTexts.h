// The texts of the growing/finishing window that change at run time or that the window shows
// in its messages, in one place so that they can be checked against the design: captions by
// units and by price basis, the titles of the result grid and of the settings grid, and the
// window's caption for a document.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/growing/EnvironmentTitles.h"

namespace ruvx {

// ---- window caption ----
inline constexpr char kGrowCaption[] = "Growing/Finishing Cattle";
// "RUVX - Growing/Finishing Cattle (" + path + ")", a path of more than 50 characters shortened
// by leaving out folders (ShortenPath).
QString DocumentCaption(const QString& path);
// The caption of a window that holds no named document.
inline constexpr char kUnsavedCaption[] = "Growing/Finishing cattle (UNSAVED)";

// ---- tool tips ----
inline constexpr char kFrameScoreTip[] = "Frame score";
// The frame score's tool tip when the equations give no estimate: why ("its frame score of 11.20
// lies outside the scale of 1 to 9").
inline QString FrameScoreRefusedTip(const std::string& refusal) {
  return QString(kFrameScoreTip) + ": no estimate, " + QString::fromStdString(refusal);
}

// ---- messages ----
// Heads the lines of the animals AFSBW Compute gave no weight or fat figure, one a line.
inline constexpr char kAFSBWLeftEmpty[] = "The AFSBW computation left these figures empty:";
inline constexpr char kSettingsMissing[] = "RUVX Settings file was not found. The model will not work properly";
// The settings file's lines that cannot be used, each with its setting's name and what it
// holds, and the value delivered with the program that the setting takes instead: "RUVX Settings
// file: these lines cannot be used; their settings take the values delivered with the
// program:" and a line each, "   line 16, \"Unit: pounds (lb) to kilograms (kg)\": \"0\" is
// outside the range its meaning allows: from 0.45 to 0.46; .4536 is used".
QString SettingsLinesRefused(const std::vector<std::pair<int, std::string>>& lines);
// One refused cell of the settings grid: "\"<setting's name>\": " and the refusing words.
QString SettingRefused(int index, const std::string& words);
// "Apply settings" refused cells: "These settings were not applied and keep the values they
// had:" and one refused cell a line.
QString SettingsNotApplied(const std::vector<QString>& refused);
// "Save settings" refused cells: "The settings file was not saved: these settings cannot be
// used and keep the values they had:" and one refused cell a line.
QString SettingsNotSaved(const std::vector<QString>& refused);
inline constexpr char kSettingsEditQuestion[] =
    "Changing the contents of the Settings may change the performance of the RUVX model. Do you want to proceed?";
inline constexpr char kSettingsNotWritten[] = "The settings file could not be written: ";
inline constexpr char kUnitsInfoHeader[] =
    "The units in the Info header won't be changed. We suggest saving current Info text and clearing its content.";
inline constexpr char kInfoHeader[] =
    "The Info header won't be changed. We suggest saving current Info text and clearing its content.";
inline constexpr char kCubicSplineTitle[] = "Cubic Spline Interpolation";
inline constexpr char kCubicSplineNotice[] =
    "For more accurate predictions, the Cubic Spline interpolation requires at least 4 measures of body weight, "
    "which will be used to interpolate BW and to compute daily gain by difference.";
inline constexpr char kFixedDMINotice[] =
    "This option requires that Observed DMI be entered for each animal in the Period table";
inline constexpr char kConvergenceErrorNotice[] = "Convergence error value lower than 0.01 kg/d is not recommended";
inline constexpr char kNotAvailable[] = "Not available";
// A command's word on a box it cannot read (NumberFault gives `fault`): `name` is the box's
// caption in quotes (a period-grid cell adds its period), `tabs` the tabs it stands on.
QString BoxRefusedMessage(const QString& name, const QString& tabs, const std::string& fault);

// Save refused for a value the document cannot hold: "The document was not saved: " + `what`
// (the box by its caption and tabs, or the file name it is) + " holds \"" + text + "\"", then
// the reason ("; the document keeps 8-bit characters only, and 'Ф' is not one of them").
QString DocumentValueRefused(const QString& what, const QString& text, const std::string& reason);
// The box of a document value in such a message, as Calculate names a box:
// "\"Periods\" on the Group Management > Inputs tab".
QString DocumentBoxName(const QString& caption, const QString& tabs);
inline constexpr char kRationFileNameHeld[] = "the name of the QORDA information file";
// The feeds of a period in such a message: "the ration ingredients of period 2".
QString PeriodFeedsName(int period);

// ---- captions by units: LabelCell index, metric caption, English caption ----
struct UnitCaption {
  int label;
  const char* metric;
  const char* english;
};
inline constexpr std::array<UnitCaption, 6> kUnitCaptions{{
    {0, "iBW, kg", "iBW, lb"},
    {1, "AFBW, kg", "AFBW, lb"},
    {3, "HH, cm", "HH, in"},
    {11, "AFSBW, kg", "AFSBW, lb"},
    {14, "CW (Min - Max, kg)", "CW (Min - Max, lb)"},
    {15, "BW (Min - Max, kg)", "BW (Min - Max, lb)"},
}};

// ---- captions by price basis: LabelCell index (-1: the check box Check3), carcass, live weight ----
struct BasisCaption {
  int label;
  const char* carcass;
  const char* liveWeight;
};
inline constexpr std::array<BasisCaption, 9> kBasisCaptions{{
    {30, "Select, $/kg or lb carcass", "Select, $/kg or lb BW"},
    {34, "Low Choice, $/kg or lb carcass", "Low Choice, $/kg or lb BW"},
    {61, "YG, $/kg or lb carcass", "YG, $/kg or lb BW"},
    {58, "BW, $/kg or lb carcass", "BW, $/kg or lb BW"},
    {62, ", $/cwt carcass", ", $/cwt BW"},
    {63, ", $/cwt carcass", ", $/cwt BW"},
    {-1, "Compute carcass discounts ?", "Compute SBW discounts ?"},
    {31, "Underweight, $/cwt carcass", "Underweight, $/cwt BW"},
    {32, "Overweight, $/cwt carcass", "Overweight, $/cwt BW"},
}};

// ---- the daily result grid ----
inline constexpr int kResultGridCols = 47;
// Title of result grid column 0 to 46 in metric or English units.
const char* ResultGridTitle(int column, bool metric);

// ---- the settings grid ----
inline constexpr int kSettingsGridRows = 25;
inline constexpr int kSettingsGridCols = 3;
inline constexpr std::array<const char*, 3> kSettingsGridTitles{"Settings", "ON Value", "OFF Value"};
// Captions of settings grid rows 1 to 14 (index 0 is row 1).
inline constexpr std::array<const char*, 14> kSettingsRowCaptions{
    "When using IONOPHORE, Diet NEm multiplier",
    "When using IONOPHORE & calculating ADG, Diet NEm multiplier",
    "When using IONOPHORE, DMI multiplier",
    "When using IMPLANTS, DMI multiplier",
    "When HOLSTEIN, DMI multiplier",
    "Standard Reference Weight, kg",
    "Efficiency for fat deposition in gain",
    "Efficiency for protein deposition in gain",
    "Factor: Full BW to Shrunk BW",
    "Factor: Shrunk BW to Empty BW",
    "Unit: pounds (lb) to kilograms (kg)",
    "Unit: inches (in) to centimeters (cm)",
    "Unit: miles (mi) to kilometers (km)",
    "Price interval for profit analysis ($/kg)",
};

// ---- the period grid ----
const char* PeriodGridTitle(int column, bool metric);

}  // namespace ruvx
