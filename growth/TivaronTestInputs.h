// The inputs the growth model's speed is measured on, shared by bench/ and by the tests that
// hold the model's outputs to stored results: a 300 kg steer through a season that cools and
// warms again, in one of four modes; with weighings, one every weighingInterval days from day 0.
#pragma once

#include <utility>
#include <vector>

#include "growth/TivaronTestArgs.h"

namespace growth::testing {

enum BenchVariant { kPlain, kEnvironmentAndComposition, kWeighings, kMeanBodyWeight };

struct BenchArguments : TivaronArgs {
  BenchArguments(long days, BenchVariant variant, long weighingInterval = 28) : TivaronArgs(days) {
    // Where this steer differs from the worked one.
    InVar(InVarIndex::Age) = 14;
    InVar(InVarIndex::ImplantDMIFactor) = 1.04;
    InVar(InVarIndex::IonophoreDMIFactor) = 0.96;
    InVar(InVarIndex::AFSBW) = 560;
    InVar(InVarIndex::IonophoreNEmFactor) = 1.12;
    DataOutArray(OutRow::SBW, 0) = 300;
    for (long d = 0; d <= days; ++d) {
      // A season that cools and warms again, so that cold stress comes and goes.
      const double Tc = 12 - 20 * (d % 120) / 120.0;
      const double row[] = {0, 5, 12, Tc, 60, 7, 2, 2.9, 2.05, 1.38, 100, 2, 1, 2, 1, 0.21, Tc + 1};
      for (long r = InRow::kFirst; r <= InRow::kLast; ++r) DataInArray(r, d) = row[r];
    }
    switch (variant) {
      case kPlain:
        break;
      case kEnvironmentAndComposition:
        blnSettings(Setting::EnvDMIAdjust) = true;
        blnSettings(Setting::EnvNEmAdjust) = true;
        blnSettings(Setting::TpAcclimatization) = true;
        blnSettings(Setting::CompositionNEg) = true;
        break;
      case kWeighings: {
        std::vector<std::pair<double, double>> weighings;
        for (long j = 0; j <= days / weighingInterval; ++j) {
          const double day = static_cast<double>(weighingInterval * j);
          weighings.emplace_back(day, 300 + 1.5 * day - 0.001 * day * day);
        }
        setWeighings(weighings);
        break;
      }
      case kMeanBodyWeight:
        blnSettings(Setting::MeanBWModel) = true;
        InVar(InVarIndex::MeanSBW) = 300 + 0.7 * days;
        blnSettings(Setting::EnvDMIAdjust) = true;
        blnSettings(Setting::EnvNEmAdjust) = true;
        break;
    }
  }
};

}  // namespace growth::testing
