// The model-evaluation hand-off: pairs of predicted and observed values from the Period table
// written into an evaluation data file ("RUVX0000.DAT" ... in the data folder) for one of the
// two outside evaluation programs, Quandor and Yarvel, which is then started on it with the
// user's switches. The outside program does the statistics; nothing here waits for it.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "platform/db/Database.h"

namespace ruvx {

enum class EvaluationQuantity { DailyDMI = 0, TotalDMI, ADG, FC, FE };
enum class EvaluationProgram { Quandor = 0, Yarvel };

struct EvaluationChoice {
  EvaluationQuantity quantity = EvaluationQuantity::DailyDMI;
  EvaluationProgram program = EvaluationProgram::Quandor;
  // "Show plots?", "Show residual analysis?", "Print results when done?",
  // "Save results in a text file?", "Show results?": the switches /G /R /P /S /O.
  std::array<bool, 5> switches{false, false, false, true, true};
  bool saveFiles = true;               // keep earlier data files: take the next free number
  bool alwaysPredictedADG = true;      // FC and FE only: pADG on both sides
  double fullToShrunkFactor = 0;       // observed ADG to a shrunk-weight basis
  bool observedADGIsShrunk = false;    // the observed ADG is shrunk already
  // The window's units, in which every pair is handed on whatever its record's units.
  bool metricWindow = true;
  double kilogramsPerPound = 0.4536;
};

// The query of a quantity: the fields of the pair, with the record's unit (Metric) and, for the
// total intake, its days.
std::string EvaluationQuery(EvaluationQuantity quantity);
// The (predicted, observed) pair of the record set's current row in the window's units, or none
// when a field the choice needs is empty, 0 or negative. Both values are of one kind: the total
// intake's observed value is the observed daily intake times the period's days on feed.
std::optional<std::pair<double, double>> EvaluationPair(const db::RecordSet& records, const EvaluationChoice& choice);
// The unit of the pairs of a choice: "kg/d", "kg", "kg/kg", or their pound forms in an English
// window.
std::string EvaluationUnit(const EvaluationChoice& choice);
// What the user is told once the program runs: "Model Evaluation software will evaluate " the
// count " data points", and the unit of every value handed over.
std::string EvaluationStartedText(int count, const EvaluationChoice& choice);

// "<data folder>/RUVX" + the number with at least four digits + ".DAT".
std::string EvaluationFileName(const std::string& dataFolder, int number);
// 0, or with `saveFiles` the first number from 0 whose file does not exist.
int EvaluationFileNumber(const std::string& dataFolder, bool saveFiles);

// The arguments the program receives after the data folder ("…/RUVX Files/"): Quandor's values
// stand in its own single quotes ("/F'…'", "/L'…'"), Yarvel's are whole arguments
// ("/F…", "/L…"); then a switch per ticked box.
QStringList EvaluationArguments(const EvaluationChoice& choice, const std::string& dataFile,
                                const std::string& dataFolder);
// The same as one line, as the outside programs document it: the path, then the arguments,
// Yarvel's values in double quotes.
std::string EvaluationCommandLine(const std::string& programPath, const EvaluationChoice& choice,
                                  const std::string& dataFile, const std::string& dataFolder);

// The per-user setting of the evaluation program's path (application RUVX, section Quandor,
// key Path), one for both programs; "" when none is known.
std::string EvaluationProgramPath();
void SetEvaluationProgramPath(const std::string& path);
// Where the programs install themselves by default.
inline constexpr char kQuandorDefaultPath[] = "/opt/Quandor/Quandor";
inline constexpr char kYarvelDefaultPath[] = "/opt/Yarvel/Yarvel";
// The folder where the program dialog starts.
inline constexpr char kProgramFilesFolder[] = "/opt/";

// The Execute command: finds the program (asking for it when needed), writes the data file of
// the database's Period records and starts the program on it. Messages and the program dialog
// go through the prompt service; the program is started through StartProgram.
void RunModelEvaluation(const std::string& databasePath, const EvaluationChoice& choice);

}  // namespace ruvx
