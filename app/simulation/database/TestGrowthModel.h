// For tests: a growth model whose figures can be worked out by hand, with the call contract of
// Tivaron::TivaronModel (caller-owned arrays, never resized; days 0 to InVar(0); warnings
// appended to MSG). Every day the animal gains `GainAtFullIntake` kg times its relative intake
// (DataInArray row 10) / 100, so the run's ADG is linear in a common relative intake. Each call
// is recorded.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/simulation/database/DatabaseSimulation.h"
#include "growth/TivaronModel.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/Error.h"

namespace ruvx {

struct TestGrowthModel {
  struct Call {
    rt::DoubleArray InVar;
    rt::Array<bool> Settings;
    std::vector<double> RDMI, ME, NEm, NEg, DietCost, Tc;
    rt::DoubleArray BWMatrix;
    double InitialSBW = 0;
  };

  double GainAtFullIntake = 1.2;  // kg/d at a relative intake of 100 %
  double IntakeShare = 0.02;      // DMI per kg of shrunk weight at 100 %
  std::string Warning;            // appended to MSG on every call when not empty
  // When set, a run in the model's mean-body-weight mode for a feed requirement (MeanBWModel with
  // no MeanSBW) gains the observed ADG every day and eats, each day, 1 % of its weight for
  // maintenance and 4 kg a kg of gain above 0. Otherwise every run gains as above.
  bool MeanBodyWeightMode = false;
  // Called before each run with the run's number (1 first); may raise to test the error trap.
  std::function<void(long call)> BeforeRun;
  std::vector<Call> Calls;

  GrowthModelCall Bind() {
    return [this](const rt::DoubleArray& InVar, const rt::DoubleArray& In, const rt::Array<bool>& Settings,
                  rt::DoubleArray& OutVar, rt::DoubleArray& Out, const rt::DoubleArray& BW, std::string& MSG) {
      Run(InVar, In, Settings, OutVar, Out, BW, MSG);
    };
  }

  void Run(const rt::DoubleArray& InVar, const rt::DoubleArray& In, const rt::Array<bool>& Settings,
           rt::DoubleArray& OutVar, rt::DoubleArray& Out, const rt::DoubleArray& BW, std::string& MSG) {
    using namespace growth;
    if (BeforeRun) BeforeRun(static_cast<long>(Calls.size()) + 1);
    const long n = std::lround(InVar(InVarIndex::Days));
    Call call{InVar, Settings, {}, {}, {}, {}, {}, {}, BW, Out(OutRow::SBW, 0)};
    for (long d = 0; d <= n; ++d) {
      call.RDMI.push_back(In(InRow::RDMI, d));
      call.ME.push_back(In(InRow::ME, d));
      call.NEm.push_back(In(InRow::NEm, d));
      call.NEg.push_back(In(InRow::NEg, d));
      call.DietCost.push_back(In(InRow::DietCost, d));
      call.Tc.push_back(In(InRow::Tc, d));
    }
    Calls.push_back(call);
    if (!Warning.empty()) MSG += (MSG.empty() ? "" : "\r\n") + Warning;

    const double afsbw = InVar(InVarIndex::AFSBW);
    const double fixed = InVar(InVarIndex::FixedDMI);
    const bool meanWeight = Settings(Setting::MeanBWModel) && n > 0;
    const bool meanBodyWeight =
        MeanBodyWeightMode && Settings(Setting::MeanBWModel) && !(InVar(InVarIndex::MeanSBW) > 0);
    const double observed = InVar(InVarIndex::ObservedADG);
    double sbw = Out(OutRow::SBW, 0), totalDMI = 0, totalCost = 0, totalFFM = 0;
    for (long d = 0; d <= n; ++d) {
      const double share = In(InRow::RDMI, d) / 100;
      const double gain = d == 0 ? 0 : meanBodyWeight ? observed : GainAtFullIntake * share;
      sbw += gain;
      const double dmi = meanBodyWeight ? 0.01 * sbw + 4 * (observed > 0 ? observed : 0)
                                        : fixed != 0 ? fixed : IntakeShare * sbw * share;
      const double ebf = afsbw > 0 ? 28 * sbw / afsbw : 0;
      Out(OutRow::SBW, d) = sbw;
      Out(OutRow::EqSBW, d) = sbw;
      Out(OutRow::BFAF, d) = 1;
      Out(OutRow::EqCW, d) = 0.6 * sbw;
      Out(OutRow::DMI, d) = dmi;
      const double ffm = meanBodyWeight ? 0.01 * sbw : 0.4 * dmi;
      Out(OutRow::FFM, d) = ffm;
      Out(OutRow::SWG, d) = gain;
      Out(OutRow::CWP, d) = 60 + 0.01 * d;
      Out(OutRow::CW, d) = (60 + 0.01 * d) * sbw / 100;
      Out(OutRow::EWG, d) = 0.9 * gain;
      Out(OutRow::EBF, d) = ebf;
      Out(OutRow::YG, d) = 0.127 * ebf - 0.604;
      // The mean-weight mode gives day 0 an intake but, like the program's model, leaves it out
      // of its totals.
      if (d == 0 && meanWeight) continue;
      totalDMI += dmi;
      totalFFM += ffm;
      totalCost += dmi * In(InRow::DietCost, d);
    }
    OutVar(OutVarIndex::ADG) = n > 0 ? (sbw - Out(OutRow::SBW, 0)) / n : 0;
    OutVar(OutVarIndex::MeanDMI) = totalDMI / (meanWeight ? n : n + 1);
    OutVar(OutVarIndex::TotalDMI) = totalDMI;
    OutVar(OutVarIndex::TotalFeedCost) = totalCost;
    OutVar(OutVarIndex::MeanFFM) = totalFFM / (meanWeight ? n : n + 1);
  }
};

}  // namespace ruvx
