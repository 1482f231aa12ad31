// The group-management calculation: one simulation of the group a growing/finishing window
// describes. It loads the window's inputs (metric) into SimulationContext, spreads the period
// and environment values over the days, calls the growth model once over all periods, finds
// the end points, calibrates the dressing percentage and hands the results to the displays.
// No widgets here: the window passes its inputs as a plain record and answers the run's few
// requests through GroupRunWindow; every question goes through the prompt service.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/simulation/CalculationStep.h"
#include "app/simulation/EnvironmentUse.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/Error.h"

namespace ruvx {

struct SimulationRecord;

// The window's period arrays, entries 1 to the period count.
struct GroupPeriods {
  rt::Array<int32_t> Days, Animals;
  rt::DoubleArray BCS, Activity, HideCode, RDMI, ME, DietCost, NEm, NEg;
};

// The environment of one day, metric, in GetEnvironmentInfo's order.
struct DayEnvironment {
  double Tc = 0, Tp = 0, RH = 0, HRS = 0, Wind = 0, Mud = 0, HairDepth = 0, HairCoat = 0;
};

// What the run reads of its window. Check boxes hold 0 clear, 1 ticked, 2 greyed; an option
// group holds the index of its selected button, -1 when none is.
struct GroupRunInputs {
  std::map<int, std::string> Cells;  // InputCell texts by field number
  std::string Cell(int field) const;

  int Check5[5] = {};   // Implants?, Holstein breed?, Ionophore?, iBW Shrunk?, AFBW Shrunk?
  int Check6[6] = {};   // carcass basis, CI for YG, EBF bias, period / efficiency / end-point summaries
  int Check7[5] = {};   // end points asked for: Select, low Choice, YG, background lot, sale SBW
  int Check14[2] = {};  // -30 d, +30 d
  int Check9 = 0, Check10 = 0, Check12 = 0, Check13 = 0, Check25 = 0, Check27 = 0, Check28 = 0,
      Check32 = 0;
  int Option7 = -1;  // confidence: 80 %, 90 %, 95 %
  int Option8 = -1;  // dressing basis: Select, Choice-, Live BW

  bool MetricUnits = true;
  bool BeefCattle = false, DairyCattle = false;
  bool UseImplants = false, HolsteinBreed = false, UseIonophore = false;
  rt::DoubleArray ModelSettings{0, 18};
};

// What the run asks of its window, in the order it asks.
struct GroupRunWindow {
  std::function<void(GroupPeriods&)> ReadPeriods;                 // GetAnimalDietInfo
  std::function<bool(std::string& path)> FindEnvironmentFile;     // FileExistsOrFind, searching
  std::function<bool(double date, DayEnvironment&, bool zeroValues, std::string& errorText)>
      GetEnvironmentInfo;
  std::function<void()> SetResultGridLabels;
  std::function<void(bool hourglass)> SetBusyPointer;
  std::function<void(int32_t rows)> SetResultGridRows;
  std::function<void(const std::string& text)> ShowModelWarnings;  // a new information window
  std::function<void()> SetResults, ClearReport, GrowthReport, FeedEfficiencyReport, SummaryReport,
      ShowReportTab;
};

// The words refusing a run whose economics have no head to count: the first of periods 1 to
// `periodCount` with fewer than one animal (period 1 always, a later one when it has days),
// named with its box. Empty when every such period has a head count.
std::string HeadCountRefusal(const GroupPeriods& periods, int32_t periodCount);

// The date box's text as a date serial; raises 13 when it names no date.
double DateFromText(const std::string& text);

class GroupSimulation {
 public:
  GroupSimulation(const GroupRunInputs& inputs, GroupRunWindow& window, SimulationRecord& context);

  // The whole run. Returns true when it came to its end, false after an early end or Abort.
  bool Run();

  // Left for the window after the run.
  GroupPeriods Periods;            // as read, period 1 one day longer once the days were counted
  double FirstSimulationDate = 0;  // set once the date box was read
  bool DateRead = false;

 private:
  struct RunEnded {};
  template <class F> void Step(F&& operation);
  void EndRun();  // the exit sequence: default pointer, run over

  bool LoadInputs();
  void FillDailySeries();
  void CallModel();
  void FinishEndPoints();
  void ShowResults();

  const GroupRunInputs& in_;
  GroupRunWindow& window_;
  SimulationRecord& ctx_;
  int32_t periodCount_ = 0;
  bool environmentOff_ = false;
  EnvironmentUse environment_;
  rt::DoubleArray dataOut_;
};

}  // namespace ruvx
