// The inputs the growth model's speed is measured on, shared by bench/ and by the tests that
// hold the model's outputs to stored results: a 300 kg steer through a season that cools and
// warms again, in one of four modes; with weighings, one every weighingInterval days from day 0.
#pragma once

#include <string>

#include "growth/Tivaron.h"
#include "growth/TivaronModel.h"

namespace growth::testing {

enum BenchVariant { kPlain, kEnvironmentAndComposition, kWeighings, kMeanBodyWeight };

struct BenchArguments {
  rt::DoubleArray InVar{0, 15};
  rt::DoubleArray DataInArray;
  rt::Array<bool> blnSettings{0, 10};
  rt::DoubleArray OutVar{0, 7};
  rt::DoubleArray DataOutArray;
  rt::DoubleArray BWMatrix;
  std::string MSG;

  BenchArguments(long days, BenchVariant variant, long weighingInterval = 28) {
    InVar(InVarIndex::Days) = days;
    InVar(InVarIndex::Age) = 14;
    InVar(InVarIndex::ImplantDMIFactor) = 1.04;
    InVar(InVarIndex::HolsteinDMIFactor) = 1;
    InVar(InVarIndex::IonophoreDMIFactor) = 0.96;
    InVar(InVarIndex::SRW) = 478;
    InVar(InVarIndex::AFSBW) = 560;
    InVar(InVarIndex::IonophoreNEmFactor) = 1.12;
    InVar(InVarIndex::FatEfficiency) = 0.75;
    InVar(InVarIndex::ProteinEfficiency) = 0.2;
    blnSettings(Setting::Beef) = true;
    DataInArray.redim(0, 16, 0, days);
    DataOutArray.redim(0, 34, 0, days);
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
        blnSettings(Setting::ObservedBW) = true;
        const long weighings = days / weighingInterval + 1;
        BWMatrix.redim(0, 2, 0, weighings - 1);
        for (long j = 0; j < weighings; ++j) {
          const double day = static_cast<double>(weighingInterval * j);
          BWMatrix(1, j) = day;
          BWMatrix(2, j) = 300 + 1.5 * day - 0.001 * day * day;
        }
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

  void run(Tivaron& model) {
    model.TivaronModel(InVar, DataInArray, blnSettings, OutVar, DataOutArray, BWMatrix, MSG);
  }
};

}  // namespace growth::testing
