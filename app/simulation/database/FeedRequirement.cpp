// Feed requirement: for every weighing period of an animal, the intake that explains the gain
// the animal was seen to make, written back into the period's record.
#include "app/simulation/database/DatabaseSimulation.h"

namespace ruvx {

void DatabaseSimulation::CalculateFeedRequirement(long) {}

}  // namespace ruvx
