// The AFSBW estimate of a window and the AFSBW computation of a database.
#include "app/growing/AdjustedFinalWeight.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <optional>

#include "app/allocation/TemplateQueries.h"
#include "app/growing/DatabaseHelpers.h"
#include "app/growing/DatabaseKeys.h"
#include "app/shell/Helpers.h"
#include "app/shell/OperationLimits.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

FrameEquation FrameEquationForSex(const std::string& sex) {
  switch (sex.empty() ? '\0' : std::toupper(static_cast<unsigned char>(sex[0]))) {
    case 'B':
    case 'S': return FrameEquation::Male;
    case 'H': return FrameEquation::Female;
    default: return FrameEquation::None;
  }
}

FrameEquation FrameEquationForGender(Gender gender) {
  switch (gender) {
    case Gender::Bull:
    case Gender::Steer: return FrameEquation::Male;
    case Gender::Heifer: return FrameEquation::Female;
    default: return FrameEquation::None;
  }
}

double FrameScore(FrameEquation equation, double HH, double ageMonths) {
  const double d = ageMonths * 30.4;  // age in days
  switch (equation) {
    case FrameEquation::Male: return -11.548 + 0.4878 * HH - 0.0289 * d + 0.00001947 * d * d + 0.0000334 * HH * d;
    case FrameEquation::Female: return -11.7086 + 0.4723 * HH - 0.0239 * d + 0.0000146 * d * d + 0.0000759 * HH * d;
    default: return 0.0;
  }
}

double AFSBWFromFrameScore(FrameEquation equation, double FS) {
  switch (equation) {
    case FrameEquation::Male: return 366.52 + 33.35 * FS;
    case FrameEquation::Female: return 293.2 + 26.7 * FS;
    default: return 0.0;
  }
}

std::string FrameRefusal(FrameEquation equation, const std::string& kind, double ageMonths, double frameScore) {
  if (equation == FrameEquation::None)
    return "the frame score equations are made for bulls, steers and heifers, not for " + kind;
  if (ageMonths < kFrameYoungestMonths || ageMonths > kFrameOldestMonths)
    return "the frame score equations are made for cattle of " + rt::Format(kFrameYoungestMonths, "0") + " to " +
           rt::Format(kFrameOldestMonths, "0") + " months, not for " + kind + " of " +
           rt::Format(ageMonths, ageMonths == std::floor(ageMonths) ? "0" : "0.0#") +
           " months";
  if (frameScore < kLowestFrameScore || frameScore > kHighestFrameScore)
    return "its frame score of " + rt::Format(frameScore, "0.00") + " lies outside the scale of " +
           rt::Format(kLowestFrameScore, "0") + " to " + rt::Format(kHighestFrameScore, "0");
  return "";
}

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
  const FrameEquation equation = FrameEquationForGender(gender);
  const double FS = FrameScore(equation, HH, A);
  if (equation != FrameEquation::None) {
    static const char* const kKinds[] = {"a bull", "a steer", "a heifer"};
    estimate.refusal = FrameRefusal(equation, kKinds[static_cast<int>(gender)], A, FS);
    if (!estimate.refusal.empty()) {
      estimate.frameText = estimate.afsbwText = "N/A";
      return estimate;
    }
  }
  const double AFSBW = AFSBWFromFrameScore(equation, FS);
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

// The parameter of UpdateAFSBWUserNotShrunk: the window's factor from full to shrunk weight.
constexpr char kFullToShrunkParameter[] = "FullToShrunkBW";

// Runs a user-input query when the database holds it, binding the factor from full to shrunk
// weight where the query declares it.
void RunUserInputQuery(db::Database& database, const char* name, double fullToShrunkBW) {
  for (const std::string& stored : database.queryNames()) {
    if (!rt::SameText(stored, name)) continue;
    db::Params params;
    for (const std::string& parameter : database.queryParameters(stored))
      if (rt::SameText(parameter, kFullToShrunkParameter)) params.set(parameter, fullToShrunkBW);
    ExecuteStoredAction(database, stored, params);
    return;
  }
}

// The animal's sex as the words name it.
std::string KindOfSex(const std::string& sex) {
  switch (sex.empty() ? '\0' : std::toupper(static_cast<unsigned char>(sex[0]))) {
    case 'B': return "a bull";
    case 'S': return "a steer";
    case 'H': return "a heifer";
    case 'C': return "a cow";
    case '\0': return "an animal without a sex";
    default: return "an animal of sex " + sex;
  }
}

double NumberOr0(const rt::Variant& v) { return v.isEmpty() ? 0.0 : v.toDouble(); }

// Each animal with a hip height and an age that has no weight after the hip-height queries, and
// whose sex, age or frame score the equations do not cover, is named with the reason; one the
// equations cover (a query the user rewrote, say) is no matter of theirs.
void TellFrameRefusals(db::Database& d, const std::function<void(const std::string&)>& tell) {
  for (db::RecordSet rs = d.openRecordSet("SELECT AnimalID, Sex, Age, HipHeight, Metric FROM Animal WHERE cAFSBW IS "
                                          "NULL AND HipHeight > 0 AND Age > 0 ORDER BY AnimalRecord");
       !rs.eof(); rs.moveNext()) {
    const std::string sex = rs.field(1).isEmpty() ? std::string() : rs.field(1).toText();
    const double age = rs.field(2).toDouble();
    const bool metric = !rs.field(4).isEmpty() && rs.field(4).toDouble() != 0;
    // The queries' own conversion of a metric row: centimetres to inches.
    const double inches = metric ? rs.field(3).toDouble() / 2.54 : rs.field(3).toDouble();
    const FrameEquation equation = FrameEquationForSex(sex);
    const std::string reason = FrameRefusal(equation, KindOfSex(sex), age, FrameScore(equation, inches, age));
    if (!reason.empty()) tell("Animal " + rs.field(0).toText() + ": no AFSBW from hip height: " + reason + ".");
  }
}

// Fat figures below 0 (a weight far above what the carcass holds gives such an EBF) are left
// empty, each animal named with them.
void LeaveNoFatBelowZero(db::Database& d, const std::function<void(const std::string&)>& tell) {
  for (db::RecordSet rs = d.openRecordSet("SELECT AnimalID, EBF, CF, cYG FROM Animal WHERE EBF < 0 OR CF < 0 OR "
                                          "cYG < 0 ORDER BY AnimalRecord");
       !rs.eof(); rs.moveNext()) {
    const double EBF = NumberOr0(rs.field(1)), CF = NumberOr0(rs.field(2)), YG = NumberOr0(rs.field(3));
    const std::string animal = "Animal " + rs.field(0).toText() + ": ";
    if (EBF < 0 || CF < 0)
      tell(animal + "the empty body fat of " + rt::Format(EBF, "0.00") + " %, carcass fat of " + rt::Format(CF, "0.00") +
           " % and yield grade of " + rt::Format(YG, "0.00") + " computed for it lie below 0; they are left empty.");
    else
      tell(animal + "the yield grade of " + rt::Format(YG, "0.00") + " that its empty body fat of " +
           rt::Format(EBF, "0.00") + " % gives lies below 0; it is left empty.");
  }
  d.execute("UPDATE Animal SET EBF = Null, CF = Null, cYG = Null WHERE EBF < 0 OR CF < 0");
  d.execute("UPDATE Animal SET cYG = Null WHERE cYG < 0");
}

}  // namespace

bool ComputeAFSBWInDatabase(const AFSBWOptions& options) {
  ui::WaitCursor hourglass;
  std::optional<db::Database> database;
  // Declared after the database, so that it ends before the database is released.
  std::optional<db::Transaction> transaction;
  // A step refused as unsafe is skipped like any failing one, but the log says why: the
  // weights it should have given are missing. A statement the user cancelled ends the
  // computation, and the transaction takes back what it did; so does a failure with which the
  // engine took the transaction back itself, as nothing may run outside it.
  bool ending = false;  // the failure that ended the transaction is on its way to the caller
  auto skipped = [&options, &transaction, &ending](const rt::Error& e) {
    if (db::IsCancelled(e) || ending) throw e;
    if (transaction && transaction->ended()) {
      ending = true;
      rt::Raise(e.number(), e.source(), AFSBWEndedText(e));
    }
    if (!db::IsRefused(e)) return;
    if (options.appendLog) options.appendLog(e.description() + "\r\n");
    if (options.refused) options.refused(e.description());
  };
  // Every step is skipped when it fails, the next one runs: without a database none can.
  auto step = [&database, &skipped, &options](const std::function<void(db::Database&)>& work) {
    try {
      StopIfCancelled(options.cancelPressed);
      if (!database) rt::Raise(rt::kObjectNotSet, "ComputeAFSBWInDatabase");
      work(*database);
      return true;
    } catch (const rt::Error& e) {
      skipped(e);
      return false;
    }
  };
  auto query = [&step](const char* name) { step([name](db::Database& d) { CheckANDExecuteDB(d, name); }); };
  auto statement = [&step](const std::string& sql) { step([sql](db::Database& d) { d.execute(sql); }); };
  auto tell = [&options](const std::string& text) {
    if (options.appendLog) options.appendLog(text + "\r\n");
    if (options.passedOver) options.passedOver(text);
  };
  // A user-input query, skipped when it fails like every step.
  auto userQuery = [&step, &options](const char* name) {
    step([&options, name](db::Database& d) { RunUserInputQuery(d, name, options.fullToShrunkBW); });
  };

  // A database refused where it is opened, or one that can only be read, ends the computation
  // with those words.
  database = db::Database::Open(options.databasePath, db::Database::Mode::Write);

  // A key held by two rows is refused before anything is written; the check's other failures are
  // skipped like any step's.
  std::optional<rt::Error> heldTwice;
  step([&heldTwice](db::Database& d) {
    try {
      CheckKeysNameOneRow(d);
    } catch (const rt::Error& e) {
      if (e.number() != kKeyHeldTwice) throw;
      heldTwice = e;
    }
  });
  if (heldTwice) throw *heldTwice;

  // One transaction: a computation that is stopped half-way leaves the weights as they were.
  step([&transaction](db::Database& d) {
    transaction.emplace(d, db::Transaction::Unwind::RollBack, kAFSBWStored);
  });
  // A database made from an earlier template would run its own texts of the queries; a text
  // the user wrote stays, and the log says so once. The new texts are stored with the weights.
  step([&options](db::Database& d) {
    const std::string notice = LeftQueriesNotice(d.path(), RefreshTemplateQueries(d));
    if (!notice.empty() && options.appendLog) options.appendLog(notice);
  });
  query("DeletepADG");
  // The fat is the carcass's input only with "EBF && HCW" on its own: in the ordered computation
  // the carcass gives it afresh, as a fat the program wrote before (from a weight by hip height
  // or by the user's final weight) would give back that weight in the carcass's place.
  if (options.ordered || options.method != AFSBWMethod::EBFAndHCW) query("DeleteEBFandCF");
  // Every weight afresh, in the order too: one an earlier computation left (from hip height,
  // say) would stand for an animal whose inputs now give another, or none. The frame scores go
  // with the weights they gave.
  statement("UPDATE Animal SET cAFSBW=Null");
  statement("UPDATE Animal SET cFrameScore=Null");
  query("ComputeMarblingScores");
  query("ComputeMrbfromIMF");

  // The carcass's fat: from the carcass traits for that method, from the yield grade for that
  // one, and in the ordered computation from the carcass traits where they are known, else from
  // the yield grade (run first, so that the carcass traits take its place where both are known).
  const bool ygFat = options.ordered || options.method == AFSBWMethod::YGAndHCW;
  const bool carcassFat = options.ordered || options.method == AFSBWMethod::CarcassTraits;
  if (ygFat) {
    query("UpdateEBFfromHCWandYGEnglish");
    query("UpdateEBFfromHCWandYGMetric");
  }
  if (carcassFat)
    for (const char* name : {"UpdateEBFCarcassEnglish", "UpdateEBFCarcassEnglishBulls", "UpdateEBFUSEnglishBulls",
                             "UpdateEBFCarcassEnglish_noLMA", "UpdateEBFCarcassMetric", "UpdateEBFCarcassMetricBulls",
                             "UpdateEBFUSMetricBulls", "UpdateEBFCarcassMetric_noLMA"})
      query(name);
  if (options.method == AFSBWMethod::EBFAndHCW && options.ribFat) {
    statement("UPDATE Animal SET CF=3.49+0.74*rFAT WHERE rFAT>0");
    statement("UPDATE Animal SET EBF=0.9246*CF-0.647 WHERE CF>0");
  }

  // Hip height gives no weight to cattle its equations were not made for: the words say which.
  auto frameRefusals = [&step, &tell] {
    step([&tell](db::Database& d) { TellFrameRefusals(d, tell); });
  };
  if (options.ordered) {
    userQuery("UpdateAFSBWUserShrunk");
    userQuery("UpdateAFSBWUserNotShrunk");
    for (const char* name : {"UpdateAFSBWCarcassMetricConditional", "UpdateAFSBWCarcassEnglishConditional",
                             "UpdateAFSBWHipHeightMaleEnglishConditional", "UpdateAFSBWHipHeightFemaleEnglishConditional",
                             "UpdateAFSBWHipHeightMaleMetricConditional", "UpdateAFSBWHipHeightFemaleMetricConditional"})
      query(name);
    frameRefusals();
  } else {
    switch (options.method) {
      case AFSBWMethod::HipHeight:
        for (const char* name : {"UpdateAFSBWHipHeightMaleEnglish", "UpdateAFSBWHipHeightFemaleEnglish",
                                 "UpdateAFSBWHipHeightMaleMetric", "UpdateAFSBWHipHeightFemaleMetric"})
          query(name);
        frameRefusals();
        query("UpdateEBFandCFfromAFSBWEnglish");
        query("UpdateEBFandCFfromAFSBWMetric");
        break;
      case AFSBWMethod::CarcassTraits:
        query("UpdateAFSBWCarcassMetric");
        query("UpdateAFSBWCarcassEnglish");
        break;
      case AFSBWMethod::UserInput:
        userQuery("UpdateAFSBWUserShrunk");
        userQuery("UpdateAFSBWUserNotShrunk");
        query("UpdateEBFandCFfromAFSBWEnglish");
        query("UpdateEBFandCFfromAFSBWMetric");
        break;
      case AFSBWMethod::EBFAndHCW:
      case AFSBWMethod::YGAndHCW:
        statement(kAFSBWFromEBFMetric);
        statement(kAFSBWFromEBFEnglish);
        break;
      case AFSBWMethod::None:
        // What ran so far stays, as it would have without the transaction; a commit that fails
        // is told, never passed over.
        StopIfCancelled(options.cancelPressed);
        if (transaction) transaction->commit();
        transaction.reset();
        ui::MsgBox(kNoAFSBWMethodMessage, ui::Buttons::OK, ui::Icon::Critical);
        return false;
    }
  }
  step([&tell](db::Database& d) { LeaveNoFatBelowZero(d, tell); });

  double factor = ToDouble(options.factorText);
  if (factor > 0) step([factor](db::Database& d) { d.execute("UPDATE Animal SET cAFSBW = cAFSBW * ?", {factor}); });
  // The one step that is not passed over: weights computed and not stored are told.
  StopIfCancelled(options.cancelPressed);
  if (transaction) transaction->commit();
  return true;
}

}  // namespace ruvx
