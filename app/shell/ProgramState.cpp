/*
 * Defines the program-wide variables, makes the shared library objects on first use, and sizes and
 * resets the record of a simulation run. The variables are plain globals without a lock. A run
 * sets SimulationDays first and then calls SizeDailySeries, which takes its upper bound from it.
 */
#include "app/shell/ProgramState.h"

#include <memory>

#include "growth/Tivaron.h"
#include "numerics/MathFunc.h"
#include "sysfolder/SystemFolder.h"

namespace ruvx {

std::string DocumentsFolder;
std::string DisclaimerText;
std::string PendingFilePath;
bool OpenByNameFlag = false;
bool BatchPrinting = false;
bool AutoStartDownload = false;
bool ObservedADGIsShrunk = false;
double FullToShrunkFactor = 0;

bool MetricUnits = false;
bool BeefCattle = false;
bool DairyCattle = false;
bool UseImplants = false;
bool HolsteinBreed = false;
bool UseIonophore = false;

SimulationRecord SimulationContext;

// Needs DocumentsFolder to be set: while that is empty the result is "/KELO/RUVX Files", a path
// from the root.
std::string DataFolder() { return DocumentsFolder + "/" + kDataFolderName; }

calvora::MathFunc& MathLibrary() {
  static std::shared_ptr<calvora::MathFunc> object = calvora::CreateMathFunc();
  return *object;
}

growth::Tivaron& GrowthModel() {
  // The static pointer keeps the object alive, so the reference stays good between calls; if
  // creation throws, the next call tries again.
  static std::shared_ptr<growth::Tivaron> object = rt::CreateObject<growth::Tivaron>(growth::kTivaronClassId);
  return *object;
}

fendrix::SystemFolder& SystemFolders() {
  static std::shared_ptr<fendrix::SystemFolder> object =
      rt::CreateObject<fendrix::SystemFolder>(fendrix::kSystemFolderClassId);
  return *object;
}

void SimulationRecord::SizeDailySeries() {
  // The upper bound is inclusive: 120 days give elements 0 to 120, which is 121 values.
  const long last = SimulationDays;
  DailyPeriod.redim(0, last);
  DailyAnimals.redim(0, last);
  // A new daily series of doubles has to be added to this list, or it keeps its former size.
  for (rt::DoubleArray* series :
       {&DailyME, &DailyNEm, &DailyNEg, &DailyRelativeDMI, &DailyBCS, &DailyActivity, &DailyHideCode,
        &DailyDietCost, &DailyTc, &DailyTp, &DailyRH, &DailyWind, &DailyHRS, &DailyMud, &DailyHairDepth,
        &DailyHairCoatCode, &DailySBW, &DailyEqSBW, &DailyBFAF, &DailyEqCW, &DailyComp, &DailyCETI,
        &DailyDMIAFN, &DailyDMIAF, &DailyMud1Adj, &DailyMud2Adj, &DailyDMI, &DailyEI, &DailyTI, &DailyRE,
        &DailyHE, &DailyIN, &DailyLCT, &DailyMEcs, &DailyNEmcs, &DailyFFM, &DailyEFG, &DailySWG, &DailyCWP,
        &DailyCW, &DailyEWG, &DailyFIG, &DailyFat, &DailyEBF, &DailyYG, &DailyNEmAdj})
    series->redim(0, last);
}

void ResetProgramState() {
  DocumentsFolder.clear();
  DisclaimerText.clear();
  PendingFilePath.clear();
  OpenByNameFlag = BatchPrinting = AutoStartDownload = ObservedADGIsShrunk = false;
  FullToShrunkFactor = 0;
  MetricUnits = BeefCattle = DairyCattle = UseImplants = HolsteinBreed = UseIonophore = false;
  // A fresh record brings back the member defaults, so the daily series need SizeDailySeries again
  // before they are used.
  SimulationContext = SimulationRecord{};
}

}  // namespace ruvx
