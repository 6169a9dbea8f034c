#pragma once
// A drilled shaft 24 in across and 240 in (20 ft, 6.096 m) long, socketed
// from the ground in one smooth rock layer, in units option `units` (the
// rock-tip models of the engine's units tests, their socket made smooth and
// its concrete given: slump 7 in, 177.8 mm; unit weight 8.68e-5 kip/in^3,
// 23.56 kN/m^3). The side curve reads the break-point chart at qu/pa and
// Em/sigma_n; by hand, at the socket's middle (3.048 m) chart 1 gives
// M = 0.96403 at 177.8 mm, so sigma_n = 23.560 x 3.048 x 0.96403 = 69.228
// kPa (kips: 271430 x 8.68e-5 = 23.5601 kN/m^3 by the method's constant).
// Em/sigma_n = 4000 is then Em = 40.1674 ksi (6894 kPa per ksi), 276,912
// kPa or 0.276912 kN/mm^2; qu/pa = 48 is qu = 4862.4 kPa, 0.705309 ksi.
// `factor` of the Em limit with qu at half its limit, or (`at_qu`) `factor`
// of the qu limit with Em at half its limit.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "example_run.h"

namespace zandor::testing {

inline std::string socket_rock_file(int units, bool at_qu, double factor) {
  struct Form {
    const char* file;
    const char* concrete;  // the PILE line's S= and M=
    const char* layer;     // the layer's values from its thickness to qu, Em
    double qu_limit;       // in the file's unit of qu
    double em_limit;
  };
  static const Form forms[] = {
      {"rock_tip_kips_in.in", " G=1 S=7 M=8.68e-5\n", " 600 6 4 1 1 1 0 700", 0.705309, 40.16737},
      {"rock_tip_kn_m.in", " G=1 S=0.1778 M=23.56\n", " 15.24 6 4 1 1 6894.75729 0 4826330.11", 4862.4, 276912.40},
      {"rock_tip_kn_mm.in", " G=1 S=177.8 M=2.356e-8\n", " 15240 6 4 1 1 0.00689475729 0 4.82633011", 0.0048624,
       0.27691240},
      // qu in psf, Em in ksi, the concrete's weight in pcf (8.68e-5 kip/in^3).
      {"rock_tip_kips_ft.in", " G=1 S=7 M=149.9904\n", " 50 6 4 1 1 144000 0 700", 0.705309 * 144000.0, 40.16737},
  };
  const Form& f = forms[units];
  std::ifstream in(std::filesystem::path(ZANDOR_SOURCE_DIR) / "engine/driver/tests/data/units" / f.file);
  std::stringstream text;
  text << in.rdbuf();
  const double qu = at_qu ? factor * f.qu_limit : 0.5 * f.qu_limit;
  const double em = at_qu ? 0.5 * f.em_limit : factor * f.em_limit;
  const std::string thickness = std::string(f.layer).substr(0, std::string(f.layer).find(" 6 4 1 1"));
  std::ostringstream layer;
  layer.precision(9);
  layer << thickness << " 6 4 1 2 " << qu << " 0 " << em;
  return replaced(replaced(text.str(), " G=1\n", f.concrete), f.layer, layer.str());
}

}  // namespace zandor::testing
