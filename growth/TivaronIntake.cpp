// Start of a day of the growth model: equivalent shrunk and carcass weight, the body-fat factor
// of intake, the environment index and its temperature and mud factors, the compensation index,
// and the dry-matter intake of the next day. The mean-body-weight mode uses the same formulas on
// the means of the inputs.
#include "growth/TivaronRun.h"
#include "platform/runtime/Arith.h"

namespace growth::tivaron_model {

double EquivalentSBW(double SRW, double SBW, double AFSBW) {
  return Div(Chk(SRW * SBW), AFSBW);
}

double EquivalentCW(double EqSBW) { return (0.891 * EqSBW - 32.39) / 1.316; }

double BodyFatDMIFactor(double EqSBW) {
  if (!(EqSBW > 350)) return 1;
  return Chk(0.7714 + 0.00196 * EqSBW - 3.71E-6 * (EqSBW * EqSBW));
}

IntakeEnvironment EnvironmentDMIFactors(double Tc, double RHC, double Wind, double HRS,
                                        double Mud) {
  IntakeEnvironment f;
  const double w = Wind * 1000 / 3600;  // m/s
  f.CETI = Chk(27.88 - 0.456 * Tc + 0.010754 * (Tc * Tc) - 0.4905 * RHC +
                   0.00088 * (RHC * RHC) + 1.1507 * w - 0.126447 * (w * w) +
                   0.019876 * Tc * RHC - 0.046313 * w * Tc + 0.4167 * HRS);
  f.DMIAFN = (119.62 - 0.9708 * f.CETI) / 100;
  if (Tc > 20) {
    f.DMIAF = ((1 - f.DMIAFN) * 0.75 + f.DMIAFN) / 100 + 1;
    if (Tc < 28) f.DMIAF = f.DMIAF + 0.05;
  } else if (Tc > -20) {
    f.DMIAF = 1.0433 - 0.0044 * Tc + 0.0001 * (Tc * Tc);
  } else {
    f.DMIAF = 1.16;
  }
  f.Mud1Adj = Chk(1 - 0.01 * Mud);
  return f;
}

double CompensationIndex(double BCS) { return Chk(0.8 + 0.05 * (BCS - 1)); }

namespace {

// The intake equation with SBW^0.75 already figured.
double IntakeOfPower(double power, double NEm, double Age, double BFAF, double DMIAF,
                     double Mud1Adj, double ImplantDMIFactor, double HolsteinDMIFactor,
                     double IonophoreDMIFactor, double RDMI) {
  // Age is that of day 0, so one form serves the whole run.
  const double c = Age <= 12 ? 0.1128 : 0.0869;
  const double perNEm = Div(Chk(power * (0.2435 * NEm - 0.0466 * (NEm * NEm) - c)), NEm);
  // The factors in the order written, left to right.
  return Chk(perNEm * BFAF * DMIAF * Mud1Adj * ImplantDMIFactor * HolsteinDMIFactor *
             IonophoreDMIFactor * RDMI / 100);
}

}  // namespace

double PredictedDMI(double SBW, double NEm, double Age, double BFAF, double DMIAF,
                    double Mud1Adj, double ImplantDMIFactor, double HolsteinDMIFactor,
                    double IonophoreDMIFactor, double RDMI) {
  return IntakeOfPower(Pow(SBW, 0.75), NEm, Age, BFAF, DMIAF, Mud1Adj, ImplantDMIFactor,
                       HolsteinDMIFactor, IonophoreDMIFactor, RDMI);
}

void StartDay(TivaronRun& run, int32_t d) {
  run.EqSBW[d] = EquivalentSBW(run.SRW, run.SBW[d], run.AFSBW);
  run.EqCW[d] = EquivalentCW(run.EqSBW[d]);
  run.BFAF[d] = BodyFatDMIFactor(run.EqSBW[d]);

  if (run.EnvDMIAdjust) {
    const IntakeEnvironment f =
        EnvironmentDMIFactors(run.Tc[d], run.RHC[d], run.Wind[d], run.HRS[d], run.Mud[d]);
    run.CETI[d] = f.CETI;
    run.DMIAFN[d] = f.DMIAFN;
    run.DMIAF[d] = f.DMIAF;
    run.Mud1Adj[d] = f.Mud1Adj;
  } else {
    run.DMIAF[d] = 1;
    run.Mud1Adj[d] = 1;
  }

  run.Comp[d] = CompensationIndex(run.BCS[d]);

  // The intake of day d+1 rests on the weight and factors of day d; day Days predicts none.
  if (d < run.Days) {
    run.DMI[d + 1] = run.FixedDMI != 0
                         ? run.FixedDMI
                         : IntakeOfPower(SBWPower(run, d), run.NEm[d], run.Age, run.BFAF[d],
                                         run.DMIAF[d], run.Mud1Adj[d], run.ImplantDMIFactor,
                                         run.HolsteinDMIFactor, run.IonophoreDMIFactor,
                                         run.RDMI[d]);
  }
}

}  // namespace growth::tivaron_model
