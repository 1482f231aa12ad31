// The AFSBW estimate of a window and the AFSBW computation of a database.
#include "app/growing/AdjustedFinalWeight.h"

#include <functional>

#include "app/allocation/TemplateQueries.h"
#include "app/growing/DatabaseHelpers.h"
#include "app/shell/Helpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

FrameEstimate ComputeFrame(const std::string& hipHeightText, const std::string& ageText, Gender gender, bool metric,
                           const rt::DoubleArray& modelSettings) {
  FrameEstimate estimate;
  double HH = ToDouble(hipHeightText);
  if (metric) HH = rt::Div(HH, modelSettings(16));  // centimetres to inches
  double A = ToDouble(ageText);
  if (HH <= 0 || A <= 0) {
    estimate.frameText = estimate.afsbwText = "N/A";
    return estimate;
  }
  double d = A * 30.4;  // age in days
  double FS = 0.0, AFSBW = 0.0;
  if (gender == Gender::Bull || gender == Gender::Steer) {
    FS = -11.548 + 0.4878 * HH - 0.0289 * d + 0.00001947 * d * d + 0.0000334 * HH * d;
    AFSBW = 366.52 + 33.35 * FS;
  } else if (gender == Gender::Heifer) {
    FS = -11.7086 + 0.4723 * HH - 0.0239 * d + 0.0000146 * d * d + 0.0000759 * HH * d;
    AFSBW = 293.2 + 26.7 * FS;
  }
  estimate.frameScore = FS;
  estimate.afsbwKg = AFSBW;
  estimate.frameText = rt::Format(FS, "0");
  estimate.afsbwText = rt::Format(metric ? AFSBW : rt::Div(AFSBW, modelSettings(15)), "0.0");
  return estimate;
}

std::optional<std::string> CopyAFSBWToInput(const std::string& afsbwCaption, bool afbwShrunk,
                                            const rt::DoubleArray& modelSettings) {
  double v = ToDouble(afsbwCaption);
  if (!afbwShrunk) {
    if (modelSettings(13) == 0) return std::nullopt;
    v = v / modelSettings(13);  // the shrunk estimate as a full weight
  }
  if (v <= 0) return std::nullopt;
  return rt::Format(v, "0.0");
}

double ConvertToShrunkBW(double weight, double HCW, bool IsShrunk, bool IsEmpty, const rt::DoubleArray& modelSettings) {
  if (weight > 0) {
    if (IsEmpty) return modelSettings(14) == 0 ? 0.0 : weight / modelSettings(14);
    if (IsShrunk) return weight;
    return weight * modelSettings(13);
  }
  // Empty body weight from the hot carcass weight, then shrunk.
  if (HCW > 0) return modelSettings(14) == 0 ? 0.0 : (1.36 * HCW + 30.26) / modelSettings(14);
  return 0.0;
}

namespace {

// The AFSBW of the program's own rule for rows of one unit kind: empty body weight from the
// carcass, plus 14.26 kg per point of fat below 28 %, shrunk by 0.891; rounded to 2 decimals.
constexpr char kAFSBWFromEBFMetric[] =
    "UPDATE Animal SET cAFSBW = Round(((1.316*[HCW]+32.29)+(28-[EBF])*14.26)/0.891,2) "
    "WHERE Metric=True AND (HCW>0 AND EBF>0);";
constexpr char kAFSBWFromEBFEnglish[] =
    "UPDATE Animal SET cAFSBW = Round((((1.316*([HCW]*0.4536)+32.29)+(28-[EBF])*14.26)/0.891)/0.4536,2) "
    "WHERE Metric=False AND (HCW>0 AND EBF>0)";

}  // namespace

bool ComputeAFSBWInDatabase(const AFSBWOptions& options) {
  ui::WaitCursor hourglass;
  std::optional<db::Database> database;
  // Every step is skipped when it fails, the next one runs: without a database none can.
  auto step = [&database](const std::function<void(db::Database&)>& work) {
    try {
      if (!database) rt::Raise(rt::kObjectNotSet, "ComputeAFSBWInDatabase");
      work(*database);
    } catch (const rt::Error&) {
    }
  };
  auto query = [&step](const char* name) { step([name](db::Database& d) { CheckANDExecuteDB(d, name); }); };
  auto statement = [&step](const std::string& sql) { step([sql](db::Database& d) { d.execute(sql); }); };

  try {
    database = db::Database::Open(options.databasePath);
  } catch (const rt::Error&) {
  }

  // A database made from an earlier template would run its own texts of the user-input
  // queries, which overwrote weights already present.
  step([](db::Database& d) { RefreshTemplateQueries(d); });
  query("DeletepADG");
  if (options.method != AFSBWMethod::EBFAndHCW) query("DeleteEBFandCF");
  // Ordered: values already present take precedence, so only the zeros are cleared.
  statement(options.ordered ? "UPDATE Animal SET cAFSBW=Null WHERE cAFSBW=0" : "UPDATE Animal SET cAFSBW=Null");
  query("ComputeMarblingScores");
  query("ComputeMrbfromIMF");

  if (options.method == AFSBWMethod::CarcassTraits)
    for (const char* name : {"UpdateEBFCarcassEnglish", "UpdateEBFCarcassEnglishBulls", "UpdateEBFUSEnglishBulls",
                             "UpdateEBFCarcassEnglish_noLMA", "UpdateEBFCarcassMetric", "UpdateEBFCarcassMetricBulls",
                             "UpdateEBFUSMetricBulls", "UpdateEBFCarcassMetric_noLMA"})
      query(name);
  if (options.method == AFSBWMethod::EBFAndHCW && options.ribFat) {
    statement("UPDATE Animal SET CF=3.49+0.74*rFAT WHERE rFAT>0");
    statement("UPDATE Animal SET EBF=0.9246*CF-0.647 WHERE CF>0");
  }
  if (options.method == AFSBWMethod::YGAndHCW) {
    query("UpdateEBFfromHCWandYGEnglish");
    query("UpdateEBFfromHCWandYGMetric");
  }

  if (options.ordered) {
    for (const char* name : {"UpdateAFSBWUserShrunk", "UpdateAFSBWUserNotShrunk", "UpdateAFSBWCarcassMetricConditional",
                             "UpdateAFSBWCarcassEnglishConditional", "UpdateAFSBWHipHeightMaleEnglishConditional",
                             "UpdateAFSBWHipHeightFemaleEnglishConditional", "UpdateAFSBWHipHeightMaleMetricConditional",
                             "UpdateAFSBWHipHeightFemaleMetricConditional"})
      query(name);
  } else {
    switch (options.method) {
      case AFSBWMethod::HipHeight:
        for (const char* name : {"UpdateAFSBWHipHeightMaleEnglish", "UpdateAFSBWHipHeightFemaleEnglish",
                                 "UpdateAFSBWHipHeightMaleMetric", "UpdateAFSBWHipHeightFemaleMetric",
                                 "UpdateEBFandCFfromAFSBWEnglish", "UpdateEBFandCFfromAFSBWMetric"})
          query(name);
        break;
      case AFSBWMethod::CarcassTraits:
        query("UpdateAFSBWCarcassMetric");
        query("UpdateAFSBWCarcassEnglish");
        break;
      case AFSBWMethod::UserInput:
        for (const char* name : {"UpdateAFSBWUserShrunk", "UpdateAFSBWUserNotShrunk", "UpdateEBFandCFfromAFSBWEnglish",
                                 "UpdateEBFandCFfromAFSBWMetric"})
          query(name);
        break;
      case AFSBWMethod::EBFAndHCW:
      case AFSBWMethod::YGAndHCW:
        statement(kAFSBWFromEBFMetric);
        statement(kAFSBWFromEBFEnglish);
        break;
      case AFSBWMethod::None:
        ui::MsgBox(kNoAFSBWMethodMessage, ui::Buttons::OK, ui::Icon::Critical);
        return false;
    }
  }

  double factor = ToDouble(options.factorText);
  if (factor > 0)
    step([factor](db::Database& d) { d.execute("UPDATE Animal SET cAFSBW = cAFSBW * ?", {factor}); });
  return true;
}

}  // namespace ruvx
