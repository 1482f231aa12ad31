/*
 * Checks a typed text against a NumberRule in a fixed order: emptiness, whether it reads as a
 * number, then bounds and wholeness; the first failure decides the words returned, and only the
 * last kind spells out what the rule takes.
 */
#include "app/growing/NumberRule.h"

#include <cmath>

#include "app/shell/Helpers.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace ruvx {

namespace {

// What the rule takes, in words: "a whole number from 0 to 1000", "a number above 0".
std::string Takes(const NumberRule& rule) {
  std::string words = rule.whole ? "a whole number" : "a number";
  if (rule.least && rule.most)
    return words + (rule.leastExcluded ? " above " : " from ") + rt::NumberText(*rule.least) +
           (rule.leastExcluded ? " and at most " : " to ") + rt::NumberText(*rule.most);
  if (rule.least) return words + (rule.leastExcluded ? " above " : " of at least ") + rt::NumberText(*rule.least);
  if (rule.most) return words + " of at most " + rt::NumberText(*rule.most);
  return words;
}

}  // namespace

std::string NumberFault(const std::string& text, const NumberRule& rule) {
  if (rt::Trim(text).empty()) return rule.required ? "is empty, and the calculation needs its value." : "";
  double value = 0;
  if (!ReadNumber(text, value)) return "holds \"" + text + "\", which is not a number.";
  // With kAboveZero the text "0" makes `below` true, as 0 > 0 is false, and the words end "it
  // takes a number above 0." A bound left unset refuses nothing.
  const bool below = rule.least && (rule.leastExcluded ? !(value > *rule.least) : value < *rule.least);
  const bool above = rule.most && value > *rule.most;
  if (below || above || (rule.whole && value != std::floor(value)))
    return "holds \"" + text + "\"; it takes " + Takes(rule) + ".";
  return "";
}

}  // namespace ruvx
