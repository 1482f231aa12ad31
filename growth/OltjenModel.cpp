// Oltjen.OltjenModel: a day-by-day model of growth and body composition driven by three pools:
// DNA, which limits protein synthesis and grows towards a ceiling set by mature size; body
// protein, the balance of synthesis and degradation; and fat, which takes the net energy left
// after maintenance and protein deposition. Weights, fat percentage and the quality-grade score
// follow from the pools. The object keeps nothing between calls.
#include <string>

#include "growth/Oltjen.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"

namespace growth {

namespace {

// One row of GrowthMatrix as the day loop uses it.
struct FeedingPeriod {
  int32_t days = 0;
  double DMI = 0;
  double NEm = 0;
  double NEg = 0;
  bool implanted = false;
};

FeedingPeriod ReadPeriod(const rt::DoubleArray& GrowthMatrix, long row) {
  rt::FpGuard guard;
  FeedingPeriod p;
  p.days = rt::CLng(GrowthMatrix(row, 1));
  p.DMI = GrowthMatrix(row, 2);
  const double ME = GrowthMatrix(row, 3);
  if (ME != 0) {
    // Net energies implied by the diet's metabolizable energy.
    p.NEm = 1.37 * ME - 0.138 * ME * ME + 0.0105 * ME * ME * ME - 1.12;
    p.NEg = 1.42 * ME - 0.174 * ME * ME + 0.0122 * ME * ME * ME - 1.65;
  } else {
    p.NEm = GrowthMatrix(row, 4);
    p.NEg = GrowthMatrix(row, 5);
  }
  p.implanted = GrowthMatrix(row, 6) != 0;
  guard.check();
  return p;
}

void Simulate(double& BW, float Cond, float FS, int16_t Sex, double I7,
              const rt::DoubleArray& GrowthMatrix, rt::DoubleArray& OutputMatrix,
              std::string& ResultText, bool EmptyFat, double iEBF) {
  using rt::Div;
  using rt::Pow;
  rt::FpGuard guard;

  // Mature size from frame and sex.
  const double R = rt::CSng(static_cast<double>(FS) / 4 + 0.75);
  double S = 150 * R + 450;
  if (Sex == 2) S *= 0.8;
  if (Sex == 3) S *= 1.2;

  // Fat % at the start: given as empty-body fat, or estimated from weight, size and condition.
  double F = iEBF > 0 ? (iEBF + 0.647) / 0.9246
                      : Div((750 * Div(BW, S) - 54.6) * (0.0833 * static_cast<double>(Cond) + 0.333),
                            7.5 * Div(BW, S) + 8.26);
  double EBW = BW * (0.85 + 0.0063 * F - 0.2025 * Div(BW, S));
  const double k = S / 750;
  double P = (1 - F / 100) * 0.2201 * EBW;

  // Initial DNA from the pool expected at this protein mass (A) and the pool at which synthesis
  // equals degradation (B), weighed by the fat level.
  const double t = Pow(780600 - 176585 * rt::Log(78.24 - Div(P, k)), 0.5) - 135.18;
  const double A = (385 - 213 * rt::Exp((200 - t) * 0.00429)) * k;
  const double x = 0.0003878 * Div(EBW, k);
  const double K0 = 0.2 * Div(x + 0.1681, x + 0.3181) + 0.83;
  const double B = Pow(Div(0.143 * Pow(P, 0.73), 0.0461 * K0), 1 / 0.73);
  double DNA = A - 2 * (A - B) * (1 - Div(F, 0.6112 * Div(P, k) - 6.614));
  guard.check();

  const long lastRow = GrowthMatrix.ubound(1);
  int32_t totalDays = 0;
  for (long row = 1; row <= lastRow; ++row) totalDays = rt::CLng(totalDays + GrowthMatrix(row, 1));

  long row = 1;
  FeedingPeriod period = ReadPeriod(GrowthMatrix, row);

  int32_t dayInPeriod = 1;
  for (int32_t d = 1; d <= totalDays; d = rt::AddL(d, 1), dayInPeriod = rt::AddL(dayInPeriod, 1)) {
    // Tested once a day: a first period of 0 days is skipped, a later one still gets a day.
    if (dayInPeriod > period.days) {
      if (++row > lastRow) break;
      period = ReadPeriod(GrowthMatrix, row);
      dayInPeriod = 1;
    }

    // Intake relative to the intake the animal's size calls for.
    const double NEm = period.NEm, NEg = period.NEg;
    const double MEm = 0.8931 + 0.8424 * NEm + 0.1007 * NEm * NEm - 0.004008 * NEm * NEm * NEm;
    const double MEg = 1.378 + 0.9911 * NEg + 0.1327 * NEg * NEg + 0.01096 * NEg * NEg * NEg;
    const double MEI = period.DMI * (MEm + MEg) / 2;
    const double MEr = Pow(EBW, 0.73) * (0.438 - 0.2615 * Div(EBW, S));
    double Fat = F * EBW / 100;
    P = (1 - F / 100) * 0.2201 * EBW;
    const double r = Div(MEI, MEr);
    const double L = 1.7 * r - 0.7;
    const double K = Div(0.2 * r, r + 0.15) + 0.83;

    const double deltaDNA = 0.00429 * Pow(k, -0.27) * (385 * k - DNA) * L;
    double PS = 0.0461 * Pow(DNA, 0.73) * K;
    if (period.implanted) PS *= 0.995 + 0.005 * I7;
    const double PD = 0.143 * Pow(P, 0.73);
    const double deltaP = PS - PD;

    // What is left after maintenance and protein deposition goes to fat (5.539 and 9.385
    // Mcal/kg are the energies of protein and of fat).
    const double M = 0.0858 * Pow(k, -0.02) * Pow(EBW, 0.75);
    const double deltaFat = ((period.DMI - Div(M, NEm)) * NEg - 5.539 * deltaP) / 9.385;

    DNA += deltaDNA;
    Fat += deltaFat;
    EBW += deltaP / 0.2201 + deltaFat;
    F = Div(100 * Fat, EBW);
    const double EBF = 0.9246 * F - 0.647;
    const double QG = 0.249 * F + 2.66;
    const double dayBW = Div(EBW, 0.0063 * F + 0.85 - 0.0003 * Div(EBW, k));
    guard.check();
    BW = dayBW;

    const double fatShown = EmptyFat ? EBF : F;
    OutputMatrix(d, 1) = d;
    OutputMatrix(d, 2) = BW;
    OutputMatrix(d, 3) = EBW;
    OutputMatrix(d, 4) = S;
    OutputMatrix(d, 5) = DNA;
    OutputMatrix(d, 6) = fatShown;
    OutputMatrix(d, 7) = QG;

    ResultText += rt::Format(d, "###") + "  " + rt::Format(BW, "###.0") + "  " +
                  rt::Format(EBW, "###.0") + "  " + rt::Format(S, "###.0") + "  " +
                  rt::Format(DNA, "###.0") + "  " + rt::Format(fatShown, "###.00") + "  " +
                  rt::Format(QG, "##.0") + "\r\n";
  }
}

}  // namespace

void Oltjen::OltjenModel(double& BW, float Cond, float FS, int16_t Sex, double I7,
                         const rt::DoubleArray& GrowthMatrix, rt::DoubleArray& OutputMatrix,
                         std::string& ResultText, bool EmptyFat, double iEBF) {
  try {
    Simulate(BW, Cond, FS, Sex, I7, GrowthMatrix, OutputMatrix, ResultText, EmptyFat, iEBF);
  } catch (const rt::Error& e) {
    // The text keeps the failure readable where the table is read; the error itself still
    // reaches the caller so that a failed run is never taken for a finished one.
    ResultText = std::to_string(e.number()) + e.description();
    throw;
  }
}

}  // namespace growth
