// The growth-model class Tivaron.
#pragma once

#include <string>

#include "growth/Growth.h"

namespace growth {

class Tivaron : public rt::Object {
 public:
  // Fills the per-day environment arrays of days 1 to TotalDays, each day from its period's
  // source pEnv(Period(i)): 0 or 1 the period values (pTc ... pHRS; English when Metric is
  // false), 2 the daily environment file pEnvFile (English when EnvMetric is false), any other
  // value leaves the day alone. The day arrays always receive metric values. CurrentDate (a date
  // serial: days since 30 Dec 1899, the fraction the time of day) is the date of day 1 and is
  // advanced over every day processed. MSG is set only when a file day has no data; a file that
  // cannot be read, or a malformed record, raises a run-time error.
  void EnvironmentalParameters(double& CurrentDate, bool Metric, bool EnvMetric,
                               const std::string& pEnvFile, int32_t TotalDays,
                               const rt::Array<int16_t>& pEnv, const rt::Array<int16_t>& Period,
                               rt::DoubleArray& Tc, const rt::DoubleArray& pTc,
                               rt::DoubleArray& Wind, const rt::DoubleArray& pWind,
                               rt::DoubleArray& Tp, const rt::DoubleArray& pTp,
                               rt::DoubleArray& Mud, const rt::DoubleArray& pMud,
                               rt::DoubleArray& RHc, const rt::DoubleArray& pRHc,
                               rt::DoubleArray& HRS, const rt::DoubleArray& pHRS, std::string& MSG);
  // @members:EnvironmentalParameters

  // The daily growth model of one animal or group of like animals, from the shrunk body weight
  // in DataOutArray(1, 0) over days 0 to InVar(0). Every argument is owned and sized by the
  // caller (layout in growth/TivaronModel.h) and never resized; results are written in place
  // and warnings appended to MSG, one a line. A run-time error ends the call; OutVar and
  // DataOutArray are written only after every day has been simulated.
  void TivaronModel(const rt::DoubleArray& InVar, const rt::DoubleArray& DataInArray,
                    const rt::Array<bool>& blnSettings, rt::DoubleArray& OutVar,
                    rt::DoubleArray& DataOutArray, const rt::DoubleArray& BWMatrix,
                    std::string& MSG);
  // @members:TivaronModel

  // The earlier form of the growth model. It takes TivaronModel's seven arguments and runs the
  // same daily model, but reads only InVar(0) to InVar(13), starts the body fat on day 0 from
  // the weight alone, writes OutVar(1) to OutVar(6) in the daily mode, and replaces MSG by its
  // warning instead of appending it. Its mean-body-weight mode runs the day loop with the fixed
  // gain ObservedADG and then works out the feed requirement and body fat from the run's means.
  void TivaronModel_OLD(const rt::DoubleArray& InVar, const rt::DoubleArray& DataInArray,
                        const rt::Array<bool>& blnSettings, rt::DoubleArray& OutVar,
                        rt::DoubleArray& DataOutArray, const rt::DoubleArray& BWMatrix,
                        std::string& MSG);
  // @members:TivaronModel_OLD
 private:
  // Unit conversion by code: 0 lb->kg, 1 kg->lb, 2 cm->in, 3 in->cm, 4 km->mi, 5 mi->km,
  // 6 F->C, 7 C->F; any other code, or a value that does not read as a number, gives 0.
  static double ConvertUnit(const rt::Variant& value, int16_t code);
  friend struct ConvertUnitTestAccess;
  // @private
};

}  // namespace growth
