// The inputs summary, economics and environment pages.
#include "app/results/ParameterSummary.h"

#include "app/growing/PeriodDiet.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {
constexpr char kCrLf[] = "\r\n";
// The economics page's lines: two columns of a label, a colon and a value.
constexpr int kEconomicsWidth = 81;

// Only 1 counts as ticked; a greyed box, stored as 2, does not. Use TickedOrGreyed where the
// greyed state must count.
bool Ticked(int value) { return value == 1; }
// Check6(0) and the Yes/No values take the greyed state as ticked too.
bool TickedOrGreyed(int value) { return value != 0; }
std::string YesNoOf(int value) { return YesNo(rt::Variant(value)); }

// A box's text through a number pattern; text that is no number passes unchanged.
std::string Patterned(const std::string& text, const char* pattern) {
  // With the pattern "0.0" a typed 3 becomes "3.0", while a blank or a word fails the parse and is
  // returned as typed.
  double number = 0;
  if (!rt::ParseNumber(text, number)) return text;
  return rt::Format(number, pattern);
}
}  // namespace

// Prints its three sections itself, each as a bold heading followed by a body collected in
// `block`. The economics and environment functions differ: they print only their heading and hand
// the body back. `ModelSettings` and the period arrays are dereferenced here and must be set.
void PrintInputsSummary(const ParameterInputs& in, const std::string& stamp, Printout& out) {
  const bool metric = in.MetricUnits;
  auto text = [&](int field) { return in.InputText(field); };
  // The title with the time ends where the diet table's rule ends, inside a portrait page.
  out.PrintBold(std::string(20, ' ') + "GROWING/FINISHING ANIMALS" + std::string(22, ' ') + stamp + kCrLf + kCrLf +
                "***** BASIC INPUTS *****");

  std::string block = RuleOf(47) + kCrLf;
  auto line = [&](const std::string& label, const std::string& value) { block += label + value + kCrLf; };
  line(metric ? "Initial Date                      : " : "Initial date                      : ", text(0));
  line("Initial Age, months               : ", FieldOf(text(48), 10, 1));
  if (metric)
    line(Ticked(in.Check5[3]) ? "Initial Shrunk Body Weight, kg    : " : "Initial Full Body Weight, kg      : ",
         FieldOf(text(1), 10, 2));
  else
    line(Ticked(in.Check5[3]) ? "Initial Shrunk Body Weight, lb    : " : "Initial Full Body Weight, lb      : ",
         FieldOf(text(1), 10, 2));
  const std::string unit = metric ? "kg" : "lb";
  // The box changes only the wording of the label; the weight is printed as entered, without
  // converting between full and shrunk. The trailing blanks differ so that both labels reach 34
  // characters before the colon.
  line(Ticked(in.Check5[4]) ? "Final Shrunk Body Weight, " + unit + "      : "
                            : "Final Full Body Weight, " + unit + "        : ",
       FieldOf(text(2), 10, 2));
  line("Minimum Carcass Weight, " + unit + "        : ", FieldOf(text(3), 10, 2));
  line("Maximum Carcass Weight, " + unit + "        : ", FieldOf(text(4), 10, 2));
  if (metric) {
    line("Minimum Shrunk Body Weight, kg    : ", FieldOf(text(51), 10, 2));
    line("Maximum Shrunk Body Weight, kg    : ", FieldOf(text(52), 10, 2));
  }
  line("Number of Growth Periods          : ", text(5));
  // Every label as wide as the others, so that the colons line up.
  line("Implants ?                        : ", YesNoOf(in.Check5[0]));
  line("Holstein breed ?                  : ", YesNoOf(in.Check5[1]));
  line("Diet ionophore ?                  : ", YesNoOf(in.Check5[2]));
  block += RuleOf(47) + kCrLf;
  out.Print(block);

  out.PrintBold("***** DIET *****");
  // This count drives both the diet and the animal table, so their rows match period for period.
  // The period arrays are read from index 1 and must reach this count; a count of 0 leaves a table
  // with its header and rules but no rows.
  const int32_t periods = WholeNumberOf(text(5));
  // The ionophore box picks setting 0 when ticked and setting 1 otherwise. The choice is made once
  // and applies to every period's diet.
  const double nemMultiplier = Ticked(in.Check5[2]) ? (*in.ModelSettings)(0) : (*in.ModelSettings)(1);
  block = RuleOf(84) + kCrLf;
  block += "Period   Days Fed  Animals     Cost        ME         NEm        NEg    Relative DMI";
  block += kCrLf;
  block += metric ? "                             ($/Kg DM)  (Mcal/kg)  (Mcal/kg)  (Mcal/kg)      (%)"
                  : "                             ($/lb DM)  (Mcal/lb)  (Mcal/lb)  (Mcal/lb)      (%)";
  block += kCrLf + RuleOf(84) + kCrLf;
  for (int32_t i = 1; i <= periods; ++i) {
    // NEm and NEg are not read from the inputs: they are worked out for each period from its ME,
    // in the unit system chosen for the page, so they follow any change of ME.
    const DietNetEnergies energies = PeriodNetEnergies((*in.PeriodME)(i), metric, nemMultiplier, *in.ModelSettings);
    // Field widths and gaps add up to 81 characters, inside the rule of 84. Widening a field means
    // taking the blanks from a gap and moving the header texts above to match.
    block += FieldOf(i, 3, 0) + std::string(7, ' ') + FieldOf((*in.PeriodDays)(i), 5, 0) + std::string(5, ' ') +
             FieldOf((*in.PeriodAnimals)(i), 5, 0) + std::string(5, ' ') + FieldOf((*in.PeriodDietCost)(i), 5, 2) +
             std::string(7, ' ') + FieldOf((*in.PeriodME)(i), 5, 2) + std::string(6, ' ') +
             FieldOf(energies.NEm, 5, 2) + std::string(6, ' ') + FieldOf(energies.NEg, 5, 2) +
             std::string(6, ' ') + FieldOf((*in.PeriodRDMI)(i), 6, 2) + kCrLf;
  }
  block += RuleOf(84) + kCrLf;
  out.Print(block);

  out.PrintBold("***** ANIMAL *****");
  block = RuleOf(46) + kCrLf + "Period   BCS  Activity   Hide Code Comp Growth" + kCrLf + RuleOf(46) + kCrLf;
  for (int32_t i = 1; i <= periods; ++i) {
    block += FieldOf(i, 3, 0) + std::string(4, ' ') + FieldOf((*in.PeriodBCS)(i), 5, 2) + std::string(3, ' ') +
             FieldOf((*in.PeriodActivity)(i), 5, 2) + std::string(6, ' ') + FieldOf((*in.PeriodHideCode)(i), 5, 0) +
             std::string(4, ' ') + YesNoOf(0) + kCrLf;
  }
  block += RuleOf(46) + kCrLf;
  out.Print(block);
}

// Prints the heading at once but returns the body unprinted, so the caller has to print the
// returned text before anything else goes to `out`, or the heading loses its table.
std::string PrintEconomicsPage(const ParameterInputs& in, Printout& out) {
  out.PrintBold("***** ECONOMICAL PARAMETERS *****");
  const bool metric = in.MetricUnits;
  const bool carcass = TickedOrGreyed(in.Check6Carcass);
  // Each label names the unit of its figure as the window's caption does: prices per kg or per
  // lb of carcass or of shrunk weight, by the units and the price basis; discounts per cwt.
  const std::string mass = metric ? "kg" : "lb";
  const std::string price = metric ? ", $/kg " : ", $/lb ";
  const std::string basis = carcass ? "carcass" : "SBW";
  auto v = [&](int field) { return FieldOf(in.InputText(field), 6, 2); };
  // Labels padded so that the colons of each column line up.
  auto padded = [](const std::string& label, size_t width) {
    // The length test also guards the subtraction: the sizes are unsigned, so a label longer than
    // `width` would otherwise ask for a huge run of blanks. Such a label is kept whole and pushes
    // its colon to the right.
    return label + std::string(label.size() < width ? width - label.size() : 0, ' ') + ": ";
  };
  // A full line is 31 + 2 + 6 on the left and 5 + 29 + 2 + 6 on the right, 81 in all, which is
  // kEconomicsWidth. "Interest rate on cattle, %/year" already uses all 31 characters.
  auto left = [&](const std::string& label) { return padded(label, 31); };
  auto right = [&](const std::string& label) { return "     " + padded(label, 29); };
  std::string t = RuleOf(kEconomicsWidth) + kCrLf;
  // An empty right label drops the right half altogether, value included, so the line ends after
  // the left figure.
  auto two = [&](const std::string& l, const std::string& lv, const std::string& r, const std::string& rv) {
    t += left(l) + lv + (r.empty() ? "" : right(r) + rv) + kCrLf;
  };
  two("Purchase, $/" + mass, v(22), "Daily yardage charge, $/hd/d", v(27));
  two("In trucking cost, $/hd", v(23), "Sale cost, $/hd", v(28));
  two("In processing cost, $/hd", v(24), "Expected death loss, %", v(29));
  two("Interest rate on cattle, %/year", v(25), "Days to estimate death loss", v(33));
  two("Interest rate on feed, %/year", v(26), "", "");
  t += RuleOf(kEconomicsWidth) + kCrLf;
  two("Background lot/stocker days", v(38), "Yield grade end point", v(39));
  two("Live SBW, " + mass, FieldOf(in.InputText(58), 6, 1), "", "");
  two("Select price" + price + basis, v(30), "Choice price" + price + basis, v(36));
  two("Bkgnd lot/stocker" + price + basis, v(37), "Yield grade" + price + basis, v(60));
  // Choice 1 reads field 50 and choice 2 field 59; any other value, 0 included, falls back to
  // field 49.
  const int dressingField = in.DressingChoice == 1 ? 50 : in.DressingChoice == 2 ? 59 : 49;
  two("Sale SBW" + price + basis, v(57), "Expected dressing, %", v(dressingField));
  t += kCrLf;
  t += std::string("Discounts: ") + kCrLf;
  const std::string discount = ", $/cwt " + basis;
  // On the carcass basis the yield grade limits are the texts of boxes 56 and 55, which may not be
  // numbers and so go through Patterned. On the shrunk-weight basis they are numbers held in the
  // inputs and are formatted directly.
  if (carcass)
    two("YG < " + Patterned(in.InputText(56), "0.0") + discount, v(35),
        "YG >= " + Patterned(in.InputText(55), "0.0") + discount, v(34));
  else
    two("YG < " + rt::Format(in.MinDesiredYG, "0.0") + discount, v(35),
        "YG >= " + rt::Format(in.MaxDesiredYG, "0.0") + discount, v(34));
  two("Underweight" + discount, v(31), "Overweight" + discount, v(32));
  t += RuleOf(kEconomicsWidth) + kCrLf;
  return t;
}

std::string PrintEnvironmentPage(const ParameterInputs& in, Printout& out) {
  out.PrintBold("***** ENVIRONMENT *****");
  // The environment data has a unit flag of its own, so this page can be metric while the other
  // pages are in English units.
  const std::string units = in.EnvironmentMetric ? "(Metric)" : "(English)";
  std::string t;
  // A greyed box takes the weather-data branch, which names the file but prints no table. The
  // monthly branch prints its table even when no file is named.
  if (Ticked(in.Check13)) {
    const std::string file = in.InputText(21);
    if (file.empty()) {
      t += "Monthly Average - Environment file " + units + ": N/A" + kCrLf;
    } else {
      t += "Monthly Average - Environment file " + units + ":" + kCrLf;
      t += ShortenPath(file, 89) + kCrLf;
    }
    t += RuleOf(89) + kCrLf;
    t += in.EnvironmentMetric
             ? "Month  Tc, oC  Tp, oC  RH, %   HRS, h  Wind, kph  Mud, cm  Hair Depth, cm  Hair Coat Code"
             : "Month  Tc, oF  Tp, oF  RH, %   HRS, h  Wind, mph  Mud, in  Hair Depth, in  Hair Coat Code";
    t += kCrLf + RuleOf(89) + kCrLf;
    // Entry 0 is a placeholder that keeps the index equal to the cell column; column 0 is written
    // as plain text and never uses a width.
    static constexpr int kWidths[9] = {0, 6, 6, 6, 6, 9, 7, 14, 14};
    for (int r = 1; r <= 12; ++r) {
      t += in.EnvironmentCell(r, 0) + std::string(4, ' ');
      for (int c = 1; c <= 8; ++c) t += FieldOf(in.EnvironmentCell(r, c), kWidths[c], 2) + "  ";
      t += kCrLf;
    }
  } else {
    const std::string file = in.InputText(13);
    if (file.empty()) {
      t += "Weather data - Environment file " + units + ": N/A" + kCrLf;
    } else {
      t += "Weather data - Environment file " + units + ":" + kCrLf;
      // Keeps the end of a long path, where the file name stands: a path of 52 characters loses
      // its first 12.
      t += (file.size() > 40 ? file.substr(file.size() - 40) : file) + kCrLf;
    }
  }
  t += RuleOf(89) + kCrLf;
  t += "Adjust NEm to heat/cold stress: " + YesNoOf(in.Check9) + kCrLf;
  t += "Adjust DMI due to environment effect: " + YesNoOf(in.Check10) + kCrLf;
  return t;
}

}  // namespace ruvx
