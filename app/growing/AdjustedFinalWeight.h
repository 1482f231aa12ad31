// The adjusted final shrunk body weight (AFSBW): the shrunk weight at which an animal would
// reach 28 % empty-body fat. The frame-score estimate for the group of a window, its copy into
// the window's final-weight box, the shrunk-weight conversion, and the computation of `cAFSBW`
// for every animal of an individual management database. Routines without widgets: the window
// passes the texts and choices of its controls and shows what comes back.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/growing/NumberRule.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/Error.h"

namespace ruvx {

// Gender of the window's option `Option13`.
enum class Gender { None = -1, Bull = 0, Steer = 1, Heifer = 2 };

// The frame score equations from hip height and age were fitted on young cattle: the male one on
// bulls and steers, the female one on heifers, from 5 to 21 months; cows are neither. Their frame
// scores lie on the scale of 1 to 9, which the program shows. The stored hip-height queries of
// the template keep to the same cattle and the same scale.
enum class FrameEquation { None, Male, Female };
inline constexpr double kFrameYoungestMonths = 5, kFrameOldestMonths = 21;
inline constexpr double kLowestFrameScore = 1, kHighestFrameScore = 9;
// The equation for a sex as the database writes it: B bull or S steer -> Male, H heifer ->
// Female, anything else (C cow, empty) -> None; the first letter in any case.
FrameEquation FrameEquationForSex(const std::string& sex);
FrameEquation FrameEquationForGender(Gender gender);
// The frame score from hip height (inches) and age (months), and the AFSBW (kg) of a frame score.
double FrameScore(FrameEquation equation, double hipHeightInches, double ageMonths);
double AFSBWFromFrameScore(FrameEquation equation, double frameScore);
// Why the equations give an animal no estimate, in words ("the frame score equations are made
// for ..."); empty when they give one. `kind` names the animal's sex as the words say it ("a
// cow"); `frameScore` is looked at only for cattle the equations cover.
std::string FrameRefusal(FrameEquation equation, const std::string& kind, double ageMonths, double frameScore);

struct FrameEstimate {
  double frameScore = 0.0;  // 0 when no gender was chosen
  double afsbwKg = 0.0;
  std::string frameText;  // LabelCell 8: "N/A" or the whole frame score
  std::string afsbwText;  // LabelCell 9: "N/A" or the AFSBW in the window's weight unit, "0.0"
  std::string refusal;    // why the labels read "N/A" for cattle the equations do not cover
};

// The frame score from hip height (cm in a metric window, inches otherwise) and age (months),
// and the AFSBW from the frame score. `modelSettings` is the window's ModelSettings (0 to 18):
// (16) inches to centimetres and (15) pounds to kilograms; a factor of 0 there -> 11. An age
// outside the equations' or a frame score outside the scale gives "N/A" and the words why.
FrameEstimate ComputeFrame(const std::string& hipHeightText, const std::string& ageText, Gender gender, bool metric,
                           const rt::DoubleArray& modelSettings);

// The text for the window's final-weight box from the AFSBW label's caption: a full weight
// (shrunk / ModelSettings(13)) unless the box holds a shrunk weight, formatted "0.0"; nothing
// when the caption gives no weight above 0 or the factor is 0.
std::optional<std::string> CopyAFSBWToInput(const std::string& afsbwCaption, bool afbwShrunk,
                                            const rt::DoubleArray& modelSettings);

// A shrunk body weight (kg) from a body weight that is empty (IsEmpty wins), shrunk or full,
// or, where there is no body weight above 0, from the hot carcass weight; otherwise 0. Uses
// ModelSettings(13) full to shrunk and (14) shrunk to empty; a factor of 0 for a division
// gives 0, as no weight can be derived.
double ConvertToShrunkBW(double weight, double HCW, bool IsShrunk, bool IsEmpty, const rt::DoubleArray& modelSettings);

// The method frame `Option10` of the database options.
enum class AFSBWMethod { None = -1, HipHeight = 0, CarcassTraits = 1, UserInput = 2, EBFAndHCW = 3, YGAndHCW = 4 };

struct AFSBWOptions {
  std::string databasePath;          // InputCell 40
  AFSBWMethod method = AFSBWMethod::CarcassTraits;
  bool ordered = false;              // Check29: user input, then carcass traits/YG, then hip height
  bool ribFat = false;               // Check34: EBF and CF from the 9-11th rib fat
  std::string factorText = "1";      // Text8: multiplies every cAFSBW this computation gives
  double fullToShrunkBW = 0.96;      // ModelSettings(13), bound to UpdateAFSBWUserNotShrunk
  // The window's calculation log: told once which stored queries hold the user's own text, and
  // of each stored query refused.
  std::function<void(const std::string&)> appendLog;
  // Told of each stored query refused as well, for the message that lists them at the end.
  std::function<void(const std::string&)> refused;
  // Told, in words and naming the animal, of each animal whose hip height gives no AFSBW because
  // the frame score equations were not made for it, and of each fat figure below 0 left empty;
  // the log hears of them too.
  std::function<void(const std::string&)> passedOver;
  // Asked before each step: the user's Cancel ends the computation as a cancelled statement does.
  std::function<bool()> cancelPressed;
};

// Text8, the factor that multiplies every cAFSBW: a number above 0; empty, no factor.
inline constexpr NumberRule kAFSBWFactorRule = kAboveZero;

inline constexpr char kNoAFSBWMethodMessage[] = "You have to select a method to compute AFSBW";
// What the computation stores, as a commit that fails names it.
inline constexpr char kAFSBWStored[] = "the adjusted final weights (cAFSBW) of this computation";
// The computation is one transaction: a cancel, of a statement or between two, undoes all of it,
// and so does the engine when it ends the transaction with a failing statement.
inline std::string AFSBWEndedText(const rt::Error& ending) {
  return ending.description() + ". The AFSBW computation ends here; the database is as it was before it.";
}

// Fills `cAFSBW` (and, by the method, `EBF` and `CF`) of every animal of the database. A
// failing step is skipped without a message and the next one runs; a stored query the
// database lacks is skipped, and one the database refused (because it would change the user's
// tables otherwise than the template's query, or pass the database's bounds) is named in the
// log with why, and told to `refused`. With no method chosen the one message is shown and the
// result is false (the window then turns its options tab to "Options"); otherwise true. A
// statement the user cancelled, or a Cancel between two steps, ends the computation with
// nothing of it kept, raising db::kCanceled to the caller. So does a step whose failure made the
// engine end the computation's transaction (out of memory or disk, an I/O error): nothing more
// runs, and the failure is raised with AFSBWEndedText as its description. A database in which a
// key the program looks rows up by names more than one row is refused before anything is written
// (CheckKeysNameOneRow). The commit is the one step never passed over: one that fails (another
// program held the database longer than every write waits) raises db::kNotStored, and the
// weights stay as they were.
//
// Every computation gives every weight (and frame score) afresh: nothing an earlier one left,
// by whatever method, stands for an animal, and the factor multiplies each weight once.
//
// Ordered (Check29), whatever the method frame shows: first the user's final weight; else the
// carcass, its fat computed afresh from the carcass traits where they are known, else from the
// yield grade (with "EBF && HCW" and the rib fat ticked, from the rib fat where it is known);
// else hip height.
//
// No EBF, CF or yield grade below 0 is left in the table: such a figure is left empty, and
// `passedOver` hears of it.
bool ComputeAFSBWInDatabase(const AFSBWOptions& options);

}  // namespace ruvx
