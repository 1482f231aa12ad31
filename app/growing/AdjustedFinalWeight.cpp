// The AFSBW estimate of a window and the AFSBW computation of a database.
#include "app/growing/AdjustedFinalWeight.h"

#include <functional>

#include "app/allocation/TemplateQueries.h"
#include "app/growing/DatabaseHelpers.h"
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
  // A user-input query, skipped when it fails like every step.
  auto userQuery = [&step, &options](const char* name) {
    step([&options, name](db::Database& d) { RunUserInputQuery(d, name, options.fullToShrunkBW); });
  };

  // A database refused where it is opened, or one that can only be read, ends the computation
  // with those words.
  database = db::Database::Open(options.databasePath, db::Database::Mode::Write);

  // A database made from an earlier template would run its own texts of the queries; a text
  // the user wrote stays, and the log says so once.
  step([&options](db::Database& d) {
    const std::string notice = LeftQueriesNotice(d.path(), RefreshTemplateQueries(d));
    if (!notice.empty() && options.appendLog) options.appendLog(notice);
  });
  // One transaction: a computation that is stopped half-way leaves the weights as they were.
  step([&transaction](db::Database& d) { transaction.emplace(d); });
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

  // Ordered: the weights kept from an earlier computation are set aside while the user's final
  // weights are taken, then put back where no final weight replaced them. What is still set
  // aside then is what this computation did not give: the factor leaves it alone. Should that
  // fail half-way, all of it is undone and the final weights are taken over the kept weights.
  bool keptApart = false;
  if (options.ordered) {
    keptApart = step([&options, &skipped](db::Database& d) {
      d.execute("SAVEPOINT KeepingAFSBW");
      try {
        d.executeScratch("CREATE TEMP TABLE KeptAFSBW (AnimalRecord INTEGER PRIMARY KEY, cAFSBW DOUBLE)");
        d.executeScratch("INSERT INTO temp.KeptAFSBW (AnimalRecord, cAFSBW) SELECT AnimalRecord, cAFSBW FROM Animal "
                         "WHERE cAFSBW IS NOT NULL");
        d.execute("UPDATE Animal SET cAFSBW = Null WHERE cAFSBW IS NOT NULL");
        for (const char* name : {"UpdateAFSBWUserShrunk", "UpdateAFSBWUserNotShrunk"}) {
          try {
            RunUserInputQuery(d, name, options.fullToShrunkBW);
          } catch (const rt::Error& e) {
            skipped(e);
          }
        }
        d.executeScratch("DELETE FROM temp.KeptAFSBW WHERE AnimalRecord IN (SELECT AnimalRecord FROM Animal "
                         "WHERE cAFSBW IS NOT NULL)");
        d.execute("UPDATE Animal SET cAFSBW = (SELECT k.cAFSBW FROM temp.KeptAFSBW AS k WHERE k.AnimalRecord = "
                  "Animal.AnimalRecord) WHERE AnimalRecord IN (SELECT AnimalRecord FROM temp.KeptAFSBW)");
        d.execute("RELEASE KeepingAFSBW");
      } catch (const rt::Error&) {
        try {
          d.execute("ROLLBACK TO KeepingAFSBW");
          d.execute("RELEASE KeepingAFSBW");
        } catch (const rt::Error&) {
          // The engine ended the transaction itself (a cancelled statement): nothing is left
          // to take back, and the failure to report is the one that ended it.
        }
        throw;
      }
    });
    if (!keptApart) {
      userQuery("UpdateAFSBWUserShrunk");
      userQuery("UpdateAFSBWUserNotShrunk");
    }
    for (const char* name : {"UpdateAFSBWCarcassMetricConditional", "UpdateAFSBWCarcassEnglishConditional",
                             "UpdateAFSBWHipHeightMaleEnglishConditional", "UpdateAFSBWHipHeightFemaleEnglishConditional",
                             "UpdateAFSBWHipHeightMaleMetricConditional", "UpdateAFSBWHipHeightFemaleMetricConditional"})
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
        // What ran so far stays, as it would have without the transaction.
        step([&transaction](db::Database&) {
          if (transaction) transaction->commit();
        });
        transaction.reset();
        ui::MsgBox(kNoAFSBWMethodMessage, ui::Buttons::OK, ui::Icon::Critical);
        return false;
    }
  }

  double factor = ToDouble(options.factorText);
  if (factor > 0)
    step([factor, keptApart](db::Database& d) {
      d.execute(keptApart ? "UPDATE Animal SET cAFSBW = cAFSBW * ? WHERE AnimalRecord NOT IN "
                            "(SELECT AnimalRecord FROM temp.KeptAFSBW)"
                          : "UPDATE Animal SET cAFSBW = cAFSBW * ?",
                {factor});
    });
  if (keptApart) step([](db::Database& d) { d.executeScratch("DROP TABLE temp.KeptAFSBW"); });
  step([&transaction](db::Database&) {
    if (transaction) transaction->commit();
  });
  return true;
}

}  // namespace ruvx
