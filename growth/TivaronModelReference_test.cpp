// TivaronModel's outputs held to stored results, bit for bit: for a table of runs (every mode,
// the environment and composition options, weighings sorted, shuffled and failing, both forms
// of the mean-body-weight mode, warnings, failures and caller arrays of other shapes) the error
// number, MSG, every element of OutVar and every element of DataOutArray, untouched ones
// included, must match growth/testdata/TivaronModel_reference.txt exactly.
//
// The file was written by this test from the model as it stood before its working storage and
// day loop were reworked for speed; any change of a single bit is a change of the model.
// RUVX_WRITE_TIVARON_REFERENCE=<path> writes the file afresh instead of comparing.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "growth/TivaronTestArgs.h"
#include "growth/TivaronTestInputs.h"

namespace growth {
namespace {

using testing::BenchArguments;
using testing::TivaronArgs;

// What the caller sees after one call.
struct Outcome {
  // Stays 0 when the call returns normally; otherwise it is the number of the rt::Error that ended
  // it.
  int error = 0;
  std::string MSG;
  std::vector<double> OutVar;
  // Lower bound of the array's first dimension, kept so that each stored line carries the caller's
  // own row index. It is 1 rather than 0 in the case whose DataOutArray runs from row 1 to row 40.
  long firstRow = 0;
  std::vector<std::vector<double>> rows;  // DataOutArray by row, every day of the array
};

// Results the model does not write show up as this value.
constexpr double kUntouched = -7.25;

// Marks the results, makes one call and copies out what the caller would find afterwards. It is a
// template because TivaronArgs and BenchArguments are separate types that offer the same argument
// members.
template <class Args>
Outcome Run(Args& a) {
  a.OutVar.fill(kUntouched);
  // SBW on day 0 is an input that travels in the output array: the starting weight. It has to be
  // carried over the fill, or the model would start from the marker value -7.25.
  const double sbw0 = a.DataOutArray(OutRow::SBW, 0);
  a.DataOutArray.fill(kUntouched);
  a.DataOutArray(OutRow::SBW, 0) = sbw0;
  Outcome o;
  // Only rt::Error counts as a result to record. The arrays and MSG are copied after the catch, so
  // a failed call is also held to whatever it had written before it ended.
  try {
    Tivaron model;
    model.TivaronModel(a.InVar, a.DataInArray, a.blnSettings, a.OutVar, a.DataOutArray,
                       a.BWMatrix, a.MSG);
  } catch (const rt::Error& e) {
    o.error = e.number();
  }
  o.MSG = a.MSG;
  o.OutVar = a.OutVar.elements();
  o.firstRow = a.DataOutArray.lbound(1);
  // The bounds come from the array, not from the day count, so rows and days beyond the run are
  // recorded too and a stray write there shows up.
  for (long r = a.DataOutArray.lbound(1); r <= a.DataOutArray.ubound(1); ++r) {
    std::vector<double> row;
    for (long d = a.DataOutArray.lbound(2); d <= a.DataOutArray.ubound(2); ++d)
      row.push_back(a.DataOutArray(r, d));
    o.rows.push_back(std::move(row));
  }
  return o;
}

// Runs stored as a digest of their lines alone: the long bench runs whose first 150 days the
// 150-day runs already hold in full.
bool StoredAsDigest(const std::string& name) {
  // These strings must equal the names that Cases() builds from "bench ", the variant's name and
  // the day count. "bench weighings 365" is not among them and is therefore stored in full.
  return name == "bench plain 365" || name == "bench environment and composition 365" ||
         name == "bench mean body weight 365";
}

// The runs: the model's own worked steer (TivaronArgs) under every option, and the inputs the
// bench measures.
std::map<std::string, std::function<Outcome()>> Cases() {
  // The map sorts by name, so the order in which cases are added below has no effect on the file.
  // Names must be unique: a repeated one would replace the earlier case.
  std::map<std::string, std::function<Outcome()>> cases;
  auto steer = [&cases](const std::string& name, long days, std::function<void(TivaronArgs&)> set) {
    // Nothing runs at this point. Each call of the entry builds fresh arguments, so no case sees
    // the changes another one made.
    cases[name] = [days, set] {
      TivaronArgs a(days);
      set(a);
      return Run(a);
    };
  };
  // A varied season for the steer: temperature, wind, mud, sun and diet move day by day.
  auto season = [](TivaronArgs& a) {
    for (long d = 0; d <= a.DataInArray.ubound(2); ++d) {
      // Swings between about -14 (near day 14) and 30 (near day 42), starting at 8 on day 0, so a
      // long run passes through both cold and heat.
      const double Tc = 8 - 22 * std::sin(d / 9.0);
      a.DataInArray(InRow::Tc, d) = Tc;
      a.DataInArray(InRow::Tp, d) = Tc + 2 * std::cos(d / 4.0);
      // Wind repeats every 7 days, from 6 up to 27. The other remainders use different periods
      // (11, 5, 13, 17, 9), so the same combination of inputs does not come back each week.
      a.DataInArray(InRow::Wind, d) = 6 + (d % 7) * 3.5;
      a.DataInArray(InRow::RHC, d) = 40 + (d % 11) * 4;
      a.DataInArray(InRow::HRS, d) = 4 + (d % 5);
      a.DataInArray(InRow::Mud, d) = (d % 13) * 0.8;
      a.DataInArray(InRow::ME, d) = 2.7 + 0.004 * d;
      a.DataInArray(InRow::NEm, d) = 1.9 + 0.003 * d;
      a.DataInArray(InRow::NEg, d) = 1.25 + 0.003 * d;
      a.DataInArray(InRow::DietCost, d) = 0.18 + 0.001 * (d % 17);
      a.DataInArray(InRow::RDMI, d) = 95 + (d % 9);
      a.DataInArray(InRow::BCS, d) = 4 + (d % 3);
      // Integer division gives blocks of days: the coat code is 1 on days 0 to 19, 2 on days 20 to
      // 39, and is back at 1 on day 80. The hide code below does the same in blocks of 15 days
      // with three values.
      a.DataInArray(InRow::HairCoat, d) = 1 + (d / 20) % 4;
      a.DataInArray(InRow::HideCode, d) = 1 + (d / 15) % 3;
      a.DataInArray(InRow::Hair, d) = 0.3 + 0.02 * d;
      a.DataInArray(InRow::Activity, d) = 1 + 0.01 * (d % 4);
    }
  };
  auto environment = [](TivaronArgs& a) {
    a.blnSettings(Setting::EnvDMIAdjust) = true;
    a.blnSettings(Setting::EnvNEmAdjust) = true;
    a.blnSettings(Setting::TpAcclimatization) = true;
  };

  steer("plain", 60, [](TivaronArgs&) {});
  steer("plain with dressing, message and the bull flag", 61, [](TivaronArgs& a) {
    a.InVar(InVarIndex::DressingDay) = 40.5;
    a.InVar(InVarIndex::DressingPct) = 62;
    a.blnSettings(Setting::Bull) = true;
    // Text already in MSG before the call, so the stored message also fixes what becomes of it.
    a.MSG = "kept";
  });
  steer("season plain", 90, [&](TivaronArgs& a) { season(a); });
  steer("season environment", 90, [&](TivaronArgs& a) {
    season(a);
    environment(a);
    a.blnSettings(Setting::EBFBias) = true;
  });
  steer("season environment and composition", 90, [&](TivaronArgs& a) {
    season(a);
    environment(a);
    a.blnSettings(Setting::CompositionNEg) = true;
  });
  steer("season composition from protein in gain", 90, [&](TivaronArgs& a) {
    season(a);
    a.blnSettings(Setting::EnvNEmAdjust) = true;
    a.blnSettings(Setting::CompositionNEg) = true;
    a.blnSettings(Setting::REpPIG) = true;
  });
  // Day 12 is the last day of this run, so the second spoilt value also covers the end of the day
  // loop.
  steer("kG not settling on two days", 12, [](TivaronArgs& a) {
    a.DataInArray(InRow::NEg, 3) = 0;
    a.DataInArray(InRow::NEg, 12) = -0.5;
  });
  steer("calf, dairy, fixed intake, given body fat", 30, [&](TivaronArgs& a) {
    season(a);
    environment(a);
    // Several inputs here override others: the fixed intake takes the place of the prediction that
    // the environment options would adjust, the given body fat makes EBFBias irrelevant, and an
    // SRW not above zero counts as 478.
    a.InVar(InVarIndex::Age) = 9;
    a.InVar(InVarIndex::FixedDMI) = 7.5;
    a.InVar(InVarIndex::InitialEBF) = 22;
    a.InVar(InVarIndex::SRW) = -5;
    a.blnSettings(Setting::Beef) = false;
    a.blnSettings(Setting::Dairy) = true;
    a.blnSettings(Setting::EBFBias) = true;
  });
  steer("weighings on days 0, 30 and 60", 90, [](TivaronArgs& a) {
    a.setWeighings({{0, 402}, {30, 441}, {60, 478}});
  });
  steer("weighings shuffled, fractional, past the last day", 75, [&](TivaronArgs& a) {
    season(a);
    // In day order the weights rise steadily: 400, 417.5, 433, 455, 489. As given they jump up and
    // down, and the last of them, on day 80, lies beyond the 75 days of the run.
    a.setWeighings({{44.5, 455}, {0, 400}, {80, 489}, {14, 417.5}, {29.25, 433}});
    a.blnSettings(Setting::CompositionNEg) = true;
  });
  steer("one weighing", 20, [](TivaronArgs& a) { a.setWeighings({{10, 420}}); });
  steer("two weighings on one day", 20, [](TivaronArgs& a) {
    a.setWeighings({{0, 400}, {10, 412}, {10, 415}, {18, 420}});
    a.MSG = "before";
  });
  steer("a weighing day that is not a number", 20, [](TivaronArgs& a) {
    // A NaN day compares false with every other day, so it has no place in an ordering; days 12
    // and 6 after it are also out of order. The stored result pins what the model does with this.
    a.setWeighings({{0, 400}, {std::nan(""), 410}, {12, 420}, {6, 409}});
  });
  steer("weighings in the mean-body-weight mode", 25, [](TivaronArgs& a) {
    a.setWeighings({{0, 400}, {10, 412}});
    a.blnSettings(Setting::MeanBWModel) = true;
    a.InVar(InVarIndex::MeanSBW) = 420;
  });
  steer("mean body weight, projection with environment", 50, [&](TivaronArgs& a) {
    season(a);
    environment(a);
    a.blnSettings(Setting::MeanBWModel) = true;
    // The two forms of this mode are chosen here by the input given: MeanSBW for the projection,
    // ObservedADG for the feed requirement in the cases below.
    a.InVar(InVarIndex::MeanSBW) = 430;
  });
  steer("mean body weight, feed requirement with composition", 100, [&](TivaronArgs& a) {
    season(a);
    environment(a);
    a.blnSettings(Setting::MeanBWModel) = true;
    a.blnSettings(Setting::CompositionNEg) = true;
    a.InVar(InVarIndex::ObservedADG) = 1.2;
  });
  steer("mean body weight, feed requirement from protein in gain", 40, [](TivaronArgs& a) {
    a.blnSettings(Setting::MeanBWModel) = true;
    a.blnSettings(Setting::CompositionNEg) = true;
    a.blnSettings(Setting::REpPIG) = true;
    a.InVar(InVarIndex::ObservedADG) = 1.1;
  });
  steer("mean body weight, no gain", 30, [](TivaronArgs& a) {
    a.blnSettings(Setting::MeanBWModel) = true;
    a.InVar(InVarIndex::ObservedADG) = -0.2;
  });
  steer("no days", 3, [](TivaronArgs& a) {
    // 0.4 rounds to zero days, so the call ends with a warning, which is added to the "x" after a
    // carriage return and line feed.
    a.InVar(InVarIndex::Days) = 0.4;
    a.MSG = "x";
  });
  steer("failure: NEm 0 on day 5 after a warning", 10, [](TivaronArgs& a) {
    // The zero NEg on day 2 leaves a warning in MSG before the zero NEm on day 5 ends the call, so
    // both the message and the error number are stored.
    a.DataInArray(InRow::NEg, 2) = 0;
    a.DataInArray(InRow::NEm, 5) = 0;
  });
  steer("failure: projection that does not cover maintenance", 10, [](TivaronArgs& a) {
    a.blnSettings(Setting::MeanBWModel) = true;
    a.InVar(InVarIndex::MeanSBW) = 400;
    a.setRow(InRow::NEm, 0.5);
  });
  steer("caller arrays wider than the run", 20, [&](TivaronArgs& a) {
    season(a);
    environment(a);
    // A copy of the season, needed because the array is resized and overwritten next. Only rows 1
    // to 16 and days 0 to 20 are put back; a read anywhere else would bring 99 into the results.
    const rt::DoubleArray in = a.DataInArray;
    a.DataInArray.redim(-1, 20, -3, 24);
    a.DataInArray.fill(99);
    for (long r = 1; r <= 16; ++r)
      for (long d = 0; d <= 20; ++d) a.DataInArray(r, d) = in(r, d);
    // The model writes rows 1 to 34 for days 0 to 20, so rows 35 to 40 and days 21 to 27 must keep
    // the marker value.
    a.DataOutArray.redim(1, 40, 0, 27);
    a.DataOutArray(OutRow::SBW, 0) = 400;
  });
  steer("failure: DataOutArray a day short, in the final copy", 10, [](TivaronArgs& a) {
    // Days 0 to 9 for a run that ends on day 10. The cell with the starting weight still exists,
    // so the call gets past reading it and fails only when the results are copied out.
    a.DataOutArray.redim(0, 34, 0, 9);
    a.DataOutArray(OutRow::SBW, 0) = 400;
  });
  steer("failure: DataOutArray without row 34, in the final copy", 10, [](TivaronArgs& a) {
    a.DataOutArray.redim(0, 33, 0, 10);
    a.DataOutArray(OutRow::SBW, 0) = 400;
  });

  const std::pair<const char*, testing::BenchVariant> bench[] = {
      {"plain", testing::kPlain},
      {"environment and composition", testing::kEnvironmentAndComposition},
      {"weighings", testing::kWeighings},
      {"mean body weight", testing::kMeanBodyWeight},
  };
  for (const auto& [name, variant] : bench) {
    for (long days : {150L, 365L}) {
      // The variant is copied into the closure because the closure is called after this loop has
      // ended.
      cases[std::string("bench ") + name + " " + std::to_string(days)] = [days, v = variant] {
        BenchArguments a(days, v);
        return Run(a);
      };
    }
  }
  return cases;
}

// ---- The stored form: one block per case, doubles as the hex of their bits, runs of one
// value as hex*count.

std::string Hex(double v) {
  // Sixteen digits and the terminator fit. Zero padding keeps the width fixed: 1.0 becomes
  // 3ff0000000000000.
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, std::bit_cast<uint64_t>(v));
  return buf;
}

// Equal neighbours are joined by their bits, not by ==, so 0.0 and -0.0 stay apart while identical
// NaNs join. The values 1, 1, 2 give " 3ff0000000000000*2 4000000000000000"; an empty vector gives
// an empty string.
std::string Encode(const std::vector<double>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size();) {
    std::size_t j = i + 1;
    while (j < values.size() &&
           std::bit_cast<uint64_t>(values[j]) == std::bit_cast<uint64_t>(values[i]))
      ++j;
    out += ' ' + Hex(values[i]);
    if (j - i > 1) out += '*' + std::to_string(j - i);
    i = j;
  }
  return out;
}

// Reverses Encode but stays with the bit patterns, so that comparing them cannot treat two zeros
// as equal or a NaN as different from itself. A token without a star stands for one value.
std::vector<uint64_t> Decode(const std::string& text) {
  std::vector<uint64_t> bits;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    const auto star = token.find('*');
    const uint64_t v = std::strtoull(token.substr(0, star).c_str(), nullptr, 16);
    const std::size_t count = star == std::string::npos ? 1 : std::stoul(token.substr(star + 1));
    bits.insert(bits.end(), count, v);
  }
  return bits;
}

// The reference is read line by line, so a message must stay on one line. Backslashes are doubled
// so that a real backslash followed by n cannot be confused with a line feed.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// The lines of one case after its "case" line, in full.
std::vector<std::string> FullLines(const Outcome& o) {
  // The order is relied on by the test: error first, MSG second, and from the third line on number
  // lines with a colon that Difference can decode.
  std::vector<std::string> lines;
  lines.push_back("error " + std::to_string(o.error));
  lines.push_back("msg " + Escaped(o.MSG));
  lines.push_back("outvar:" + Encode(o.OutVar));
  for (std::size_t r = 0; r < o.rows.size(); ++r)
    lines.push_back("row " + std::to_string(o.firstRow + static_cast<long>(r)) + ":" +
                    Encode(o.rows[r]));
  return lines;
}

// FNV-1a over the full lines, each ended by a line feed.
std::string Digest(const std::vector<std::string>& lines) {
  uint64_t h = 14695981039346656037ull;
  for (const std::string& line : lines) {
    // The line feed makes line boundaries count, so "ab", "c" and "a", "bc" hash differently.
    // Unsigned char keeps bytes above 127 from being sign-extended before the exclusive or.
    for (unsigned char c : line + "\n") {
      h ^= c;
      h *= 1099511628211ull;
    }
  }
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
  return buf;
}

// A digest case comes back as one single line, which is how the test tells it from a case stored
// in full.
std::vector<std::string> Lines(const std::string& name, const Outcome& o) {
  std::vector<std::string> lines = FullLines(o);
  if (StoredAsDigest(name)) return {"digest " + Digest(lines)};
  return lines;
}

std::string ReferencePath() {
  return std::string(RUVX_SOURCE_DIR) + "/growth/testdata/TivaronModel_reference.txt";
}

// Lines before the first "case " line, such as the header, are dropped because no case is current
// yet. A missing file gives an empty map, which the count check in the test then reports with the
// path.
std::map<std::string, std::vector<std::string>> ReadReference() {
  std::map<std::string, std::vector<std::string>> stored;
  std::ifstream in(ReferencePath());
  std::string line;
  std::vector<std::string>* current = nullptr;
  while (std::getline(in, line)) {
    // rfind with position 0 tests only the start of the line, and 5 is the length of "case ". No
    // line that Lines() produces begins that way.
    if (line.rfind("case ", 0) == 0) current = &stored[line.substr(5)];
    else if (current) current->push_back(line);
  }
  return stored;
}

// A readable account of the first difference of one line.
std::string Difference(const std::string& expected, const std::string& actual) {
  const auto e = Decode(expected.substr(expected.find(':') + 1));
  const auto a = Decode(actual.substr(actual.find(':') + 1));
  std::ostringstream out;
  if (e.size() != a.size()) out << e.size() << " values stored, " << a.size() << " now. ";
  for (std::size_t i = 0; i < e.size() && i < a.size(); ++i) {
    if (e[i] != a[i]) {
      // Seventeen significant digits are enough to tell any two different finite doubles apart,
      // even when they differ in the last bit.
      out.precision(17);
      out << "first at index " << i << ": stored " << std::bit_cast<double>(e[i]) << ", now "
          << std::bit_cast<double>(a[i]);
      break;
    }
  }
  return out.str();
}

TEST(TivaronModelReference, EveryOutputBitMatchesTheStoredResults) {
  const auto cases = Cases();
  if (const char* path = std::getenv("RUVX_WRITE_TIVARON_REFERENCE")) {
    // Binary mode keeps line ends as a bare line feed on every platform.
    std::ofstream out(path, std::ios::binary);
    out << "# TivaronModel outputs by case: error, MSG, OutVar and every row of DataOutArray as\n"
           "# the bits of each double in hex (value*count for a run of one value).\n";
    for (const auto& [name, run] : cases) {
      out << "case " << name << "\n";
      for (const std::string& line : Lines(name, run())) out << line << "\n";
    }
    // Marked as skipped, because nothing was compared in this mode.
    GTEST_SKIP() << "reference written to " << path;
  }
  const auto stored = ReadReference();
  // Equal counts together with the lookup of every name below mean that both sides hold the same
  // cases, so a case left over in the file is noticed too.
  ASSERT_EQ(stored.size(), cases.size()) << ReferencePath();
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    const auto it = stored.find(name);
    ASSERT_NE(it, stored.end());
    const std::vector<std::string> now = Lines(name, run());
    const std::vector<std::string>& then = it->second;
    // Must hold before the lines are compared by index. An assertion that fails here ends the
    // whole test, whereas the EXPECT and ADD_FAILURE checks below let the remaining lines and
    // cases be reported.
    ASSERT_EQ(now.size(), then.size());
    EXPECT_EQ(now[0], then[0]);
    if (now.size() == 1) continue;
    EXPECT_EQ(now[1], then[1]);
    for (std::size_t i = 2; i < now.size(); ++i) {
      if (now[i] == then[i]) continue;
      // The text before the colon, such as "row 12", labels the failure.
      ADD_FAILURE() << now[i].substr(0, now[i].find(':')) << ": " << Difference(then[i], now[i]);
    }
  }
}

}  // namespace
}  // namespace growth
