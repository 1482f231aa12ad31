// The seven arguments of Tivaron::TivaronModel as a caller sizes them, for the model's tests:
// a worked steer of 400 kg on a diet of NEm 2, NEg 1.3 and ME 2.8, every factor 1, in the
// thermoneutral zone unless a test says otherwise.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "growth/Tivaron.h"
#include "growth/TivaronModel.h"

namespace growth::testing {

struct TivaronArgs {
  rt::DoubleArray InVar{0, 15};
  rt::DoubleArray DataInArray;
  rt::Array<bool> blnSettings{0, 10};
  rt::DoubleArray OutVar{0, 7};
  rt::DoubleArray DataOutArray;
  rt::DoubleArray BWMatrix;
  std::string MSG;

  explicit TivaronArgs(long days) {
    InVar(InVarIndex::Days) = days;
    InVar(InVarIndex::Age) = 20;
    InVar(InVarIndex::ImplantDMIFactor) = 1;
    InVar(InVarIndex::HolsteinDMIFactor) = 1;
    InVar(InVarIndex::IonophoreDMIFactor) = 1;
    InVar(InVarIndex::SRW) = 478;
    InVar(InVarIndex::AFSBW) = 550;
    InVar(InVarIndex::IonophoreNEmFactor) = 1;
    InVar(InVarIndex::FatEfficiency) = 0.75;
    InVar(InVarIndex::ProteinEfficiency) = 0.2;
    blnSettings(Setting::Beef) = true;
    DataInArray.redim(0, 16, 0, days);
    DataOutArray.redim(0, 34, 0, days);
    DataOutArray(OutRow::SBW, 0) = 400;
    const double day[] = {0,   /*BCS*/ 5, /*Wind*/ 10, /*Tc*/ 20, /*RHC*/ 50, /*HRS*/ 8,
                          /*Mud*/ 0,      /*ME*/ 2.8,  /*NEm*/ 2,  /*NEg*/ 1.3, /*RDMI*/ 100,
                          /*HairCoat*/ 1, /*Hair*/ 0.5, /*HideCode*/ 2, /*Activity*/ 1,
                          /*DietCost*/ 0.2, /*Tp*/ 20};
    for (long d = 0; d <= days; ++d)
      for (long r = InRow::kFirst; r <= InRow::kLast; ++r) DataInArray(r, d) = day[r];
  }

  void setRow(long row, double value) {
    for (long d = DataInArray.lbound(2); d <= DataInArray.ubound(2); ++d) DataInArray(row, d) = value;
  }

  // Weighings as (day, weight) pairs, one column each from 0.
  void setWeighings(const std::vector<std::pair<double, double>>& weighings) {
    BWMatrix.redim(0, 2, 0, static_cast<long>(weighings.size()) - 1);
    long j = 0;
    for (const auto& [day, weight] : weighings) {
      BWMatrix(WeighingRow::Day, j) = day;
      BWMatrix(WeighingRow::Weight, j) = weight;
      ++j;
    }
    blnSettings(Setting::ObservedBW) = true;
  }

  double out(long row, long day) const { return DataOutArray(row, day); }

  void run(Tivaron& model) {
    model.TivaronModel(InVar, DataInArray, blnSettings, OutVar, DataOutArray, BWMatrix, MSG);
  }
  void run() {
    Tivaron model;
    run(model);
  }
};

}  // namespace growth::testing
