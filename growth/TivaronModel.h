// Layout of the seven caller-owned arguments of Tivaron::TivaronModel. Every element and row is
// addressed by its absolute index, whatever the lower bound of the caller's array; row 0 and
// element 0 are not used, except InVar(0) and blnSettings(0).
#pragma once

namespace growth {

// InVar, scalar inputs 0 to 15; all sixteen are read before anything else.
namespace InVarIndex {
enum : long {
  Days = 0,                 // rounded to a whole number, halves to the even one
  Age = 1,                  // months at day 0; 12 or less selects the calf intake form
  ImplantDMIFactor = 2,
  HolsteinDMIFactor = 3,
  IonophoreDMIFactor = 4,
  DressingDay = 5,
  DressingPct = 6,
  ObservedADG = 7,          // kg/d, the gain of the feed-requirement form
  SRW = 8,                  // kg; not above 0 means 478
  AFSBW = 9,                // kg
  IonophoreNEmFactor = 10,
  FixedDMI = 11,            // kg/d; not 0 replaces the predicted intake
  FatEfficiency = 12,
  ProteinEfficiency = 13,
  InitialEBF = 14,          // %; 0 or less means estimate it
  MeanSBW = 15,             // kg; 0 or less selects the feed-requirement form
};
}  // namespace InVarIndex

// DataInArray rows, by day 0 to Days.
namespace InRow {
enum : long {
  BCS = 1,
  Wind = 2,         // km/h
  Tc = 3,           // degrees C
  RHC = 4,          // % relative humidity
  HRS = 5,          // hours of sunshine
  Mud = 6,          // cm
  ME = 7,           // Mcal/kg DM
  NEm = 8,
  NEg = 9,
  RDMI = 10,        // % of predicted DMI
  HairCoat = 11,    // code 1 to 4
  Hair = 12,        // cm
  HideCode = 13,    // code 1 to 3
  Activity = 14,
  DietCost = 15,    // $/kg DM
  Tp = 16,          // previous temperature, degrees C
};
inline constexpr long kFirst = BCS;
inline constexpr long kLast = Tp;
}  // namespace InRow

// blnSettings, option flags 0 to 10; Bull is never read.
namespace Setting {
enum : long {
  Beef = 0,
  Bull = 1,
  Dairy = 2,
  EBFBias = 3,
  EnvDMIAdjust = 4,
  EnvNEmAdjust = 5,
  MeanBWModel = 6,
  ObservedBW = 7,
  CompositionNEg = 8,
  REpPIG = 9,
  TpAcclimatization = 10,
};
}  // namespace Setting

// OutVar, summary outputs 1 to 7.
namespace OutVarIndex {
enum : long {
  ADG = 1,
  AverageSBW = 2,
  MeanDietCost = 3,
  MeanDMI = 4,
  TotalDMI = 5,
  TotalFeedCost = 6,
  MeanFFM = 7,
};
}  // namespace OutVarIndex

// DataOutArray rows, by day 0 to Days. Cell (SBW, 0) is the initial shrunk body weight on entry.
namespace OutRow {
enum : long {
  SBW = 1,
  EqSBW = 2,
  BFAF = 3,
  EqCW = 4,
  Comp = 5,
  CETI = 6,
  DMIAFN = 7,
  DMIAF = 8,
  Mud1Adj = 9,
  Mud2Adj = 10,
  DMI = 11,
  EI = 12,
  TI = 13,
  SA = 14,
  NEmReq = 15,
  RE = 16,
  HE = 17,
  IN = 18,
  LCT = 19,
  MEcs = 20,
  NEmcs = 21,
  FFM = 22,
  FFG = 23,
  EFG = 24,
  SWG = 25,
  CWP = 26,
  CW = 27,
  EWG = 28,
  FIG = 29,
  FAT = 30,
  EBF = 31,
  YG = 32,
  FeedCostDay = 33,
  HideAdj = 34,
};
inline constexpr long kFirst = SBW;
inline constexpr long kLast = HideAdj;
}  // namespace OutRow

// BWMatrix rows, one weighing per column from 0 to the upper bound of the second dimension.
namespace WeighingRow {
enum : long {
  Day = 1,     // counted from day 0 of the run
  Weight = 2,  // observed shrunk body weight, kg
};
}  // namespace WeighingRow

}  // namespace growth
