#include "growth/Growth.h"

#include "growth/Oltjen.h"
#include "growth/Tivaron.h"
#include "growth/Williams.h"

namespace growth {

calvora::MathFunc& Math() {
  thread_local std::shared_ptr<calvora::MathFunc> math;
  if (!math) math = calvora::CreateMathFunc();
  return *math;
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
