/*
 * Supplies what the model classes can share, the per-thread math object and the ordering of
 * weighings, and enters Tivaron, Oltjen and Williams with their interfaces in the runtime registry
 * while the program's static objects are built.
 */
#include "growth/Growth.h"

#include <algorithm>
#include <utility>

#include "growth/Oltjen.h"
#include "growth/Tivaron.h"
#include "growth/Williams.h"

namespace growth {

calvora::MathFunc& Math() {
  thread_local std::shared_ptr<calvora::MathFunc> math;
  // No lock is needed because each thread has its own pointer. If creation throws, the pointer
  // stays null and the next call tries again.
  if (!math) math = calvora::CreateMathFunc();
  return *math;
}

void ReadWeighings(const rt::DoubleArray& BWMatrix, rt::DoubleArray& days, rt::DoubleArray& weights) {
  const long last = BWMatrix.ubound(2);
  std::vector<std::pair<double, double>> weighings;
  for (long j = 0; j <= last; ++j) weighings.emplace_back(BWMatrix(1, j), BWMatrix(2, j));
  // Stable, so weighings on the same day keep their column order: days 30, 0, 30 become 0, then
  // the first 30, then the second.
  std::stable_sort(weighings.begin(), weighings.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  days.redim(0, last);
  weights.redim(0, last);
  for (long j = 0; j <= last; ++j) {
    days(j) = weighings[j].first;
    weights(j) = weighings[j].second;
  }
}

namespace {
struct Registration {
  Registration() {
    auto& registry = rt::Registry::instance();
    registry.registerClass(kTivaronClassId, "Tivaron", [] { return std::make_shared<Tivaron>(); });
    registry.registerInterface(kTivaronInterfaceId,
                               {"_Tivaron", {"EnvironmentalParameters", "TivaronModel", "TivaronModel_OLD"}});
    registry.registerClass(kOltjenClassId, "Oltjen", [] { return std::make_shared<Oltjen>(); });
    registry.registerInterface(kOltjenInterfaceId, {"_Oltjen", {"OltjenModel", "USDAGrade"}});
    registry.registerClass(kWilliamsClassId, "Williams", [] { return std::make_shared<Williams>(); });
    registry.registerInterface(kWilliamsInterfaceId,
                               {"_Williams",
                                {"Daily", "Derivs", "Inputs", "Initial", "Kon", "Max", "Min", "Output",
                                 "WilliamsModel", "Startval", "Statecon", "Statevnt"}});
  }
} gRegistration;
}  // namespace

}  // namespace growth
