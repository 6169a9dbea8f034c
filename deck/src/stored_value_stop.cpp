/*
 * Builds the message for a value too large to store, naming its key, section and input line.
 * store_scale gives the factor 12 that english_mixed values are stored with, and 1 otherwise.
 */
#include "zandor/deck/stored_value_stop.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace zandor::deck {

double store_scale(const RunControlDeck& control) {
  // With no control section the values are stored as given.
  if (!control.control) return 1.0;
  const ControlLine1& line = control.control->line1;
  const UnitsOption units = units_option(line.u.value_or(0), layout_version(line.v.value_or(0.0)));
  return units == UnitsOption::english_mixed ? 12.0 : 1.0;
}

std::string section_name(const std::string& key) {
  static const char* const names[][2] = {{"PROBLE", "PROBLEM"}, {"CONTRO", "CONTROL"}, {"MISSIN", "MISSING"},
                                         {"COMBIN", "COMBINATION"}, {"BOUNDA", "BOUNDARY"}, {"SPRING", "SPRINGS"}};
  for (const auto& n : names)
    if (key == n[0]) return n[1];
  // Keys not in the table, such as "LOAD", are printed as they are.
  return key;
}

Message stored_value_stop(const ValueBeyondStore& refused) {
  const auto number = [](double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6G", x);
    return std::string(buf);
  };
  // A key of ' ' marks a value given by position, with no key letter.
  const std::string what = refused.key == ' ' ? std::string("A positional value") : std::string(1, refused.key) + "=";
  std::string line = refused.line;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  // A value that fits the store unscaled was refused only after the factor 12, so the second line
  // names that conversion.
  const bool alone = finite_in_store(refused.value, 1.0);
  Message m;
  m.text(" *** ERROR - " + what + " " + number(refused.value) + " in the " + section_name(refused.section) +
         " section is too large")
      .text(alone ? " Taken from feet to inches it passes 3.40282E+38, the largest 4-byte real"
                  : " It passes 3.40282E+38, the largest 4-byte real")
      .text(" Input line: " + line);
  return m;
}

}  // namespace zandor::deck
