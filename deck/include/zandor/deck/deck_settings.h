#pragma once
// What the run-control sections decide about how the rest of the file is
// read: how many values a load card holds, whether the structure is read at
// all. The engine takes PROBLEM, PRINT and CONTROL first and fills this
// from them.
namespace zandor::deck {

struct DeckSettings {
  int units = 0;          // the units option as read (no value is converted in the deck)
  int mode = 0;           // the soil-interaction mode (IFLEX) as the control stage left it
  int numlc = 0;          // load cases given (the combinations come from the COMBINATION record)
  int nlopt = 0;          // the pile's nonlinear option, which decides how its sections are read
  int nodes_per_pile = 0;
  bool stiffness_run = false;
  // The stress unit of the units option in ksi: which bars of a cross
  // section are strands, and so which steels it keeps for the next group.
  double ksi_per_stress_unit = 1.0;
  bool operator==(const DeckSettings&) const = default;
};

}  // namespace zandor::deck
