// The program-wide state of the module layer: the shell variables, the unit and animal-type
// flags that the growing/finishing windows set, the library objects made once, and the record
// of the last simulation run. Every part of the program reads and writes these directly.
// At process start every text is empty, every number 0 and every flag false.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Array.h"

namespace calvora { class MathFunc; }
namespace growth { class Tivaron; }
namespace fendrix { class SystemFolder; }

namespace ruvx {

// ---- shell variables ----
extern std::string DocumentsFolder;  // the user's documents folder, set once at start-up
extern std::string DisclaimerText;   // the no-warranty text of the splash and about windows
extern std::string PendingFilePath;  // the document the next growing/finishing window opens
extern bool OpenByNameFlag;          // File > Open takes PendingFilePath without asking
extern bool BatchPrinting;           // several report pages go into one print job
extern bool AutoStartDownload;       // the update window starts downloading when activated
extern bool ObservedADGIsShrunk;     // observed gains of the database are shrunk-weight gains
extern double FullToShrunkFactor;    // full to shrunk body weight, for the evaluation hand-off

// ---- unit and animal-type flags: one set for all windows, the last window to set them decides ----
// Kept for code that has no window. A growing/finishing window keeps its own set
// (frmGrow::OwnFlags) and computes, reports, prints and saves with it, never with these.
extern bool MetricUnits;
extern bool BeefCattle;
extern bool DairyCattle;
extern bool UseImplants;
extern bool HolsteinBreed;
extern bool UseIonophore;

// The data folder under the documents folder, created at start-up.
inline constexpr char kDataFolderName[] = "KELO/RUVX Files";
std::string DataFolder();  // DocumentsFolder + "/KELO/RUVX Files"

// ---- library objects: each made the first time it is needed and kept until the process ends ----
calvora::MathFunc& MathLibrary();
growth::Tivaron& GrowthModel();
fendrix::SystemFolder& SystemFolders();

// The inputs and daily results of one simulation run. All values are metric: weights in kg,
// prices per kg of the weight they apply to, discounts per 100 kg. Each run overwrites it.
struct SimulationRecord {
  int32_t SimulationDays = 0;  // daily series run from day 0 to this day
  // Day each end point is reached, 0 when not reached: 1 USDA Select, 2 USDA low Choice,
  // 3 desired yield grade, 4 background-lot days, 5 desired sale SBW, 6 Select - 30 days,
  // 7 low Choice - 30 days, 8 Select + 30 days, 9 low Choice + 30 days.
  rt::Array<int32_t> EndPointDay{0, 9};
  double CurrentAFSBW = 0;
  double InitialSBW = 0;
  double MinCarcassWeight = 0;
  double MaxCarcassWeight = 0;
  double PurchasePrice = 0;
  double TruckingCost = 0;
  double ProcessingCost = 0;
  float CattleInterestRate = 0;
  float FeedInterestRate = 0;
  double YardageCharge = 0;
  double SaleCost = 0;
  float DeathLossPercent = 0;
  int32_t DeathLossDays = 0;
  // Sale price per kg for the end points of EndPointDay (group simulation only).
  rt::DoubleArray EndPointPrice{0, 9};
  double UnderweightDiscount = 0;
  double OverweightDiscount = 0;
  double LowerYGDiscount = 0;
  double GreaterYGDiscount = 0;
  double DesiredYG = 0;
  double DesiredSaleSBW = 0;
  double MinDesiredYG = 0;
  double MaxDesiredYG = 0;
  double InitialAge = 0;  // months; group simulation only
  double ImplantDMIMultiplier = 0;
  double HolsteinDMIMultiplier = 0;
  double IonophoreDMIMultiplier = 0;
  double IonophoreNEmMultiplier = 0;
  bool BiasAdjustInitialEBF = false;

  // Daily series, day 0 to SimulationDays. "in n" / "out n": row n of the growth model's
  // daily inputs / outputs.
  rt::Array<int16_t> DailyPeriod;     // growth period of the day
  rt::DoubleArray DailyME;            // in 7, Mcal/kg
  rt::DoubleArray DailyNEm;           // in 8
  rt::DoubleArray DailyNEg;           // in 9
  rt::DoubleArray DailyRelativeDMI;   // in 10, %
  rt::DoubleArray DailyBCS;           // in 1
  rt::DoubleArray DailyActivity;      // in 14
  rt::DoubleArray DailyHideCode;      // in 13
  rt::DoubleArray DailyDietCost;      // in 15, per kg DM
  rt::Array<int32_t> DailyAnimals;    // animals of the day's period
  rt::DoubleArray DailyTc;            // in 3, degrees C
  rt::DoubleArray DailyTp;            // in 16, degrees C
  rt::DoubleArray DailyRH;            // in 4, %
  rt::DoubleArray DailyWind;          // in 2, km/h
  rt::DoubleArray DailyHRS;           // in 5, hours
  rt::DoubleArray DailyMud;           // in 6, cm
  rt::DoubleArray DailyHairDepth;     // in 12, cm
  rt::DoubleArray DailyHairCoatCode;  // in 11
  rt::DoubleArray DailySBW;           // out 1, kg
  rt::DoubleArray DailyEqSBW;         // out 2, kg
  rt::DoubleArray DailyBFAF;          // out 3
  rt::DoubleArray DailyEqCW;          // out 4, kg
  rt::DoubleArray DailyComp;          // out 5
  rt::DoubleArray DailyCETI;          // out 6, degrees C
  rt::DoubleArray DailyDMIAFN;        // out 7
  rt::DoubleArray DailyDMIAF;         // out 8
  rt::DoubleArray DailyMud1Adj;       // out 9
  rt::DoubleArray DailyMud2Adj;       // out 10
  rt::DoubleArray DailyDMI;           // out 11, kg/d
  rt::DoubleArray DailyEI;            // out 12
  rt::DoubleArray DailyTI;            // out 13
  rt::DoubleArray DailyRE;            // out 16, Mcal/d
  rt::DoubleArray DailyHE;            // out 17, Mcal/m2/d
  rt::DoubleArray DailyIN;            // out 18
  rt::DoubleArray DailyLCT;           // out 19, degrees C
  rt::DoubleArray DailyMEcs;          // out 20, Mcal/d
  rt::DoubleArray DailyNEmcs;         // out 21, Mcal/d
  rt::DoubleArray DailyFFM;           // out 22, kg/d
  rt::DoubleArray DailyEFG;           // out 24, Mcal
  rt::DoubleArray DailySWG;           // out 25, kg/d
  rt::DoubleArray DailyCWP;           // out 26, after the dressing-percent calibration
  rt::DoubleArray DailyCW;            // out 27, kg
  rt::DoubleArray DailyEWG;           // out 28, kg/d
  rt::DoubleArray DailyFIG;           // out 29, %
  rt::DoubleArray DailyFat;           // out 30, kg
  rt::DoubleArray DailyEBF;           // out 31, %
  rt::DoubleArray DailyYG;            // out 32
  rt::DoubleArray DailyHideAdj;       // out 34; sized by the group simulation only
  rt::DoubleArray DailyNEmAdj;        // no simulation fills it: always 0

  // Sizes every daily series but DailyHideAdj to days 0 to SimulationDays, all elements 0, so
  // that a series a run does not fill reads 0 afterwards.
  void SizeDailySeries();
};

extern SimulationRecord SimulationContext;

// Puts every variable above back as it stands at process start (the library objects stay).
// Tests start each case from it.
void ResetProgramState();

}  // namespace ruvx
