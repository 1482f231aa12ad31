// One pass of a day of the growth model, first half: the thermoneutral maintenance requirement,
// retained energy and heat production of the next day's intake, the insulation of the animal,
// its lower critical temperature and the energy for cold stress, and from them the feed for
// maintenance, the feed for gain and the energy for gain. RE rests on the thermoneutral
// requirement and feeds only heat production and composition; EFG rests on the requirement with
// cold stress and drives the gain. Heat stress has no term.
#include "growth/TivaronRun.h"
#include "platform/runtime/Arith.h"

namespace growth::tivaron_model {

// Codes 1 to 4 give 1, 0.8, 0.5 and 0.2.
double HairCoatFactor(double HairCoat) {
  return HairCoat <= 2 ? Chk(1 - 0.2 * (HairCoat - 1)) : Chk(0.8 - 0.3 * (HairCoat - 2));
}

// Codes 1 to 3 give 0.8, 1 and 1.2.
double HideFactor(double HideCode) { return Chk(0.8 + 0.2 * (HideCode - 1)); }

// Wind in km/h, hair depth in cm.
double ExternalInsulation(double Wind, double Hair, double Mud2Adj, double HideAdj) {
  return Chk((7.36 - 0.296 * Wind + 2.55 * Hair) * Mud2Adj * HideAdj);
}

double TissueInsulation(double BCS) { return Chk(5.25 + 0.75 * BCS); }

double Acclimatization(double Tp) {
  return Chk((88.426 - 0.785 * Tp + 0.0116 * (Tp * Tp) - 77) / 1000);
}

double SurfaceArea(double SBW) { return Chk(0.09 * Pow(SBW, 0.67)); }

// Wind that takes away more than the coat holds leaves the tissue insulation alone.
double TotalInsulation(double TI, double EI) { return EI >= 0 ? Chk(TI + EI) : TI; }

double LowerCriticalTemperature(double HE, double IN) { return Chk(39 - 0.85 * HE * IN); }

double ColdStressME(double LCT, double Tc, double SA, double IN) {
  if (!(LCT > Tc)) return 0;
  return Div(Chk((LCT - Tc) * SA), IN);
}

double NEmWithColdStress(double NEm, double ME, double MEcs, double NEmReq) {
  if (!(MEcs > 0)) return NEmReq;
  return Chk(Div(NEm, ME) * MEcs + NEmReq);
}

void MaintenancePass(TivaronRun& run, int32_t d, bool firstPass) {
  const bool next = d < run.Days;  // day Days has no day d+1 to feed

  // Steps 1 to 4 rest on day d's inputs and weight alone.
  if (firstPass) {
    if (run.EnvNEmAdjust) {
      run.Mud2Adj[d] = HairCoatFactor(run.HairCoat[d]);
      run.HideAdj[d] = HideFactor(run.HideCode[d]);
      run.EI[d] = ExternalInsulation(run.Wind[d], run.Hair[d], run.Mud2Adj[d], run.HideAdj[d]);
      run.TI[d] = TissueInsulation(run.BCS[d]);
    }
    const double a2 =
        run.EnvNEmAdjust && run.TpAcclimatization ? Acclimatization(run.Tp[d]) : 0.0;

    run.SA[d] = SurfaceArea(run.SBW[d]);
    run.NEmReq[d] = Chk(SBWPower(run, d) * (run.a1 * run.Activity[d] * run.Comp[d] + a2));
  }

  if (next) {
    run.RE[d + 1] = Chk(
        (run.DMI[d + 1] - Div(run.NEmReq[d], run.IonophoreNEmFactor * run.NEm[d])) *
        run.NEg[d]);
    run.HE[d + 1] = Div(Chk(run.DMI[d + 1] * run.ME[d] - run.RE[d + 1]), run.SA[d]);
  }

  if (run.EnvNEmAdjust) {
    if (firstPass) run.IN[d] = TotalInsulation(run.TI[d], run.EI[d]);
    run.LCT[d] = next ? LowerCriticalTemperature(run.HE[d + 1], run.IN[d]) : run.LCT[d - 1];
    run.MEcs[d] = ColdStressME(run.LCT[d], run.Tc[d], run.SA[d], run.IN[d]);
  } else {
    run.MEcs[d] = 0;
  }

  if (next) {
    run.NEmcs[d] = NEmWithColdStress(run.NEm[d], run.ME[d], run.MEcs[d], run.NEmReq[d]);
    run.FFM[d + 1] = Div(run.NEmcs[d], run.IonophoreNEmFactor * run.NEm[d]);
    run.FFG[d + 1] = Chk(run.DMI[d + 1] - run.FFM[d + 1]);
    run.EFG[d + 1] = Chk(run.NEg[d] * run.FFG[d + 1]);
  }
}

}  // namespace growth::tivaron_model
