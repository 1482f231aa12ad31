// Whether a run's weather reaches the growth model, the same for the group run and the database
// run. The environment model is in use when an adjustment for the environment is asked for and a
// source of weather is chosen. Not in use, the run gives the model no weather and asks it for no
// adjustment: an adjustment ticked without a source would apply the weather of 0 degrees (cold
// stress on maintenance, a cold day's intake) to every day, though the run said the model was not
// used.
#pragma once

namespace ruvx {

// What the run tells when the environment model is not in use (and the alert is asked for).
inline constexpr char kEnvironmentNotUsedNotice[] =
    "Environmental model is not being used\r\n\r\n"
    "The calculation applies no weather: neither maintenance nor intake is adjusted for the environment.";

struct EnvironmentUse {
  bool used = false;
  // The growth model's settings: each adjustment only with the model in use.
  bool adjustNEm = false;          // "Adjust NEm to heat/cold Stress ?"
  bool adjustDMI = false;          // "Adjust DMI due to environment effect?"
  bool tpAcclimatization = false;  // "Adjust for Tp (acclimatization, a2) ?", part of the NEm adjustment
};

// From the check boxes' values (only 1 counts as ticked): Check9 adjust NEm, Check10 adjust DMI,
// Check12 daily weather, Check13 monthly averages, Check25 acclimatization.
inline EnvironmentUse EnvironmentInUse(int check9, int check10, int check12, int check13, int check25) {
  EnvironmentUse use;
  use.used = (check9 == 1 || check10 == 1) && (check12 == 1 || check13 == 1);
  if (!use.used) return use;
  use.adjustNEm = check9 == 1;
  use.adjustDMI = check10 == 1;
  use.tpAcclimatization = check25 == 1;
  return use;
}

}  // namespace ruvx
