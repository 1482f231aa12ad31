// The evaluation data file, the evaluation command line and the Execute command.
#include "app/exchange/EvaluationHandOff.h"

#include <QCoreApplication>

#include <filesystem>

#include "app/shell/FileLocation.h"
#include "app/shell/OneCommand.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/UserSettings.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/SafeFile.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {
namespace {

constexpr char kSwitches[5][4] = {" /G", " /R", " /P", " /S", " /O"};
constexpr char kNotEnough[] = "Not enough data points to perform model evaluation";

double Positive(const db::RecordSet& records, const char* name, bool& ok) {
  const rt::Variant value = records.field(name);
  const double number = value.isNumber() ? value.toDouble() : 0;
  if (!(number > 0)) ok = false;
  return number;
}

// A record's unit flag: metric when it holds a number other than 0.
bool IsMetric(const rt::Variant& value) { return value.isNumber() && value.toDouble() != 0; }

// The sequential-file form of the items of one data line.
std::string DataLine(double predicted, double observed) {
  return rt::NumberText(predicted) + ",\"\"," + rt::NumberText(observed) + ",\"\",\"\",\"\",\"\"";
}

}  // namespace

std::string EvaluationQuery(EvaluationQuantity quantity) {
  switch (quantity) {
    case EvaluationQuantity::DailyDMI: return "SELECT pDMI, oDMI, Metric FROM Period";
    case EvaluationQuantity::TotalDMI: return "SELECT pTotalDMI, oDMI, DOF, Metric FROM Period";
    case EvaluationQuantity::ADG: return "SELECT pADG, oADG, Metric FROM Period";
    default: return "SELECT pDMI, pADG, oDMI, oADG FROM Period";
  }
}

std::optional<std::pair<double, double>> EvaluationPair(const db::RecordSet& records, const EvaluationChoice& choice) {
  bool ok = true;
  auto shrunkADG = [&](double oADG) { return choice.observedADGIsShrunk ? oADG : oADG * choice.fullToShrunkFactor; };
  // A weight, or a weight a day, of the record (kg or lb as its Metric says; empty is lb) in the
  // window's unit. The ratios of feed and gain are the same in either unit.
  auto inWindowUnit = [&](double value) {
    const bool metric = IsMetric(records.field("Metric"));
    if (metric == choice.metricWindow) return value;
    const double kgPerLb = choice.kilogramsPerPound > 0 ? choice.kilogramsPerPound : 0.4536;
    return metric ? value / kgPerLb : value * kgPerLb;
  };
  std::pair<double, double> pair;
  switch (choice.quantity) {
    case EvaluationQuantity::DailyDMI:
      pair = {Positive(records, "pDMI", ok), Positive(records, "oDMI", ok)};
      break;
    case EvaluationQuantity::TotalDMI: {
      // The period's predicted total against what it observed over the same days.
      const double predicted = Positive(records, "pTotalDMI", ok);
      const double observedDaily = Positive(records, "oDMI", ok);
      pair = {predicted, observedDaily * Positive(records, "DOF", ok)};
      break;
    }
    case EvaluationQuantity::ADG: {
      const double pADG = Positive(records, "pADG", ok);
      pair = {pADG, shrunkADG(Positive(records, "oADG", ok))};
      break;
    }
    case EvaluationQuantity::FC:
    case EvaluationQuantity::FE: {
      const double pDMI = Positive(records, "pDMI", ok);
      const double pADG = Positive(records, "pADG", ok);
      const double oDMI = Positive(records, "oDMI", ok);
      const double oADG = choice.alwaysPredictedADG ? pADG : shrunkADG(Positive(records, "oADG", ok));
      if (!ok) return std::nullopt;
      if (choice.quantity == EvaluationQuantity::FC) pair = {pDMI / pADG, oDMI / oADG};
      else pair = {pADG / pDMI, oADG / oDMI};
      return pair;
    }
  }
  if (!ok) return std::nullopt;
  return std::pair{inWindowUnit(pair.first), inWindowUnit(pair.second)};
}

std::string EvaluationUnit(const EvaluationChoice& choice) {
  const std::string weight = choice.metricWindow ? "kg" : "lb";
  switch (choice.quantity) {
    case EvaluationQuantity::TotalDMI: return weight;
    case EvaluationQuantity::DailyDMI:
    case EvaluationQuantity::ADG: return weight + "/d";
    default: return weight + "/" + weight;
  }
}

std::string EvaluationStartedText(int count, const EvaluationChoice& choice) {
  return "Model Evaluation software will evaluate " + rt::Str(count) + " data points\r\n\r\nEvery value handed over is in " +
         EvaluationUnit(choice) + ", the units of the window.";
}

std::string EvaluationFileName(const std::string& dataFolder, int number) {
  return dataFolder + "/RUVX" + rt::Format(number, "0000") + ".DAT";
}

int EvaluationFileNumber(const std::string& dataFolder, bool saveFiles) {
  int number = 0;
  if (saveFiles)
    while (std::filesystem::exists(EvaluationFileName(dataFolder, number))) ++number;
  return number;
}

QStringList EvaluationArguments(const EvaluationChoice& choice, const std::string& dataFile,
                                const std::string& dataFolder) {
  const QString file = ui::FileNameText(dataFile);
  const QString folder = ui::FileNameText(dataFolder) + "/";
  QStringList arguments;
  if (choice.program == EvaluationProgram::Quandor) arguments << "/F'" + file + "'" << "/L'" + folder + "'";
  else arguments << "/F" + file << "/L" + folder;
  for (int i = 0; i < 5; ++i)
    if (choice.switches[i]) arguments << QString(kSwitches[i]).trimmed();
  return arguments;
}

std::string EvaluationCommandLine(const std::string& programPath, const EvaluationChoice& choice,
                                  const std::string& dataFile, const std::string& dataFolder) {
  std::string line = programPath;
  if (choice.program == EvaluationProgram::Quandor) line += " /F'" + dataFile + "' /L'" + dataFolder + "/'";
  else line += " /F\"" + dataFile + "\" /L\"" + dataFolder + "/\"";
  for (int i = 0; i < 5; ++i)
    if (choice.switches[i]) line += kSwitches[i];
  return line;
}

std::string EvaluationProgramPath() {
  // A name that cannot be carried whole names no program: as if none were set.
  const QString named = UserSettings()->value("Quandor/Path").toString();
  return ui::CarriedWhole(named) ? ui::FileNameBytes(named) : std::string();
}

void SetEvaluationProgramPath(const std::string& path) { UserSettings()->setValue("Quandor/Path", ui::FileNameText(path)); }

void RunModelEvaluation(const std::string& databasePath, const EvaluationChoice& choice) {
  std::string program = EvaluationProgramPath();
  if (program.empty()) {
    program = choice.program == EvaluationProgram::Quandor ? kQuandorDefaultPath : kYarvelDefaultPath;
    std::string errText;
    if (!FileExistsOrFind(program, false, errText)) {
      ui::MsgBox("Could not find the program Model Evaluation. Please, select the folder in which it is installed",
                 ui::Buttons::OK, ui::Icon::Critical);
      ui::FileRequest request;
      request.title = "Model Evaluation Program";
      request.filter = "All Files (*.*)|*.*|EXE Files(*.EXE)|*.EXE";
      request.filterIndex = 2;
      request.initialFolder = kProgramFilesFolder;
      const std::optional<std::string> chosen = ChosenFileBytes(ui::FileDialog(request));
      if (!chosen || chosen->empty()) return;
      program = *chosen;
    }
    SetEvaluationProgramPath(program);
  }

  ui::WaitCursor wait;
  db::Database database;
  db::RecordSet records;
  // Without the database or the query's fields nothing is written and nothing started; a
  // database refused where it is opened says why.
  try {
    database = db::Database::Open(databasePath);
  } catch (const rt::Error& e) {
    ui::MsgBox(QString::fromStdString(e.description()), ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  try {
    records = database.openRecordSet(EvaluationQuery(choice.quantity));
  } catch (const rt::Error&) {
    return;
  }
  std::vector<std::pair<double, double>> pairs;
  int recordCount = 0;
  for (; !records.eof(); records.moveNext()) {
    ++recordCount;
    try {
      if (auto pair = EvaluationPair(records, choice)) pairs.push_back(*pair);
    } catch (const rt::Error&) {
      // A failing step is passed over: the record gives no pair.
    }
  }
  records.close();
  database.close();
  if (recordCount <= 3) {
    ui::MsgBox(kNotEnough, ui::Buttons::OK, ui::Icon::Critical);
    return;
  }

  const std::string folder = DataFolder();
  const std::string dataFile = EvaluationFileName(folder, EvaluationFileNumber(folder, choice.saveFiles));
  bool written = false;
  std::string whyNot;
  {
    std::string text;
    // Every pair is in one unit, the window's. The header stays as the evaluation programs read
    // it, item by item: an item more would stand where they read the count, so the unit is told
    // to the user instead.
    if (choice.program == EvaluationProgram::Quandor) text = "1,0,35\r\n" + std::to_string(recordCount) + "\r\n";
    else text = "2,0,0\r\nN=" + rt::Str(recordCount) + "\r\nData:\r\n";
    for (const auto& [predicted, observed] : pairs) text += DataLine(predicted, observed) + "\r\n";
    try {
      rt::WriteFileSafely(dataFile, text);
      written = true;
    } catch (const rt::Error& e) {
      whyNot = e.description();
    }
  }
  // The outside program would find no data, or wrong data: say so and hand nothing over.
  if (!written) {
    ui::MsgBox(QString::fromStdString("The evaluation data file '" + dataFile +
                                      "' could not be written: nothing was handed to the evaluation program.\n\n" +
                                      whyNot),
               ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  const int count = static_cast<int>(pairs.size());
  if (count <= 3) {
    ui::MsgBox(kNotEnough, ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  // The program is handed the names themselves: one that cannot be carried whole is refused.
  for (const std::string& name : {program, dataFile})
    if (!ui::CarriedWhole(ui::FileNameText(name))) {
      ui::MsgBox(QString::fromStdString(ui::NotCarriedWhole(ui::FileNameText(name))), ui::Buttons::OK, ui::Icon::Critical);
      return;
    }
  // Started first, so that the user is told it will evaluate only when it runs.
  if (!StartProgram(ui::FileNameText(program, ui::NameUse::Opened), EvaluationArguments(choice, dataFile, folder))) {
    ui::MsgBox(QString::fromStdString("The evaluation program '" + program + "' could not be started."), ui::Buttons::OK,
               ui::Icon::Critical);
    return;
  }
  ui::MsgBox(QString::fromStdString(EvaluationStartedText(count, choice)), ui::Buttons::OK, ui::Icon::Information);
  LetEventsThrough();
}

}  // namespace ruvx
