#pragma once
// Files of the older positional layout, written by hand line by line.
#include <string>

namespace zandor::pre_model::testing {

// A two-column pier on a 3 x 2 group with one pile missing, prestressed
// square piles, a soil layer with its own p-y curve over a sand layer, one
// battered pile, an extra member, a spring and loads in two cases.
inline std::string old_pier_file() {
  return "Pier 3 on a 3 x 2 group, old layout\n"
         "KIPS AND INCHES\n"
         " L=1 D=1 P=1 F=1\n"
         "2 U=0 S=0\n"
         "0 1 1.0E10 2 2\n"
         "C pile group note\n"
         "480 1 6 270 28500 4400 2\n"
         "C standard strands\n"
         "18 0 1 150\n"
         "12 0 1 1\n"
         "3 2\n"
         "36 48\n"
         "60\n"
         "0.8 0.4 0.3\n"
         "0.7 0.5\n"
         "1\n"
         "2 1\n"
         "50 0.5\n"
         "C soil note\n"
         "2 0 0\n"
         "0 0 0.0000723 0 0 0 0 0 0 120 7\n"
         "0 0 0.0000723 0 0 0 0 0 0 0 0\n"
         "0 0.5 1 2 0 0 0 0 0 0\n"
         "0 0.25 0.5 0.75 0 0 0 0 0 0\n"
         "0 0.5 1.5 0 0 0 0 0 0 0\n"
         "0 0.5 1 0 0 0 0 0 0 0\n"
         "35 0.09 0.00006 0 0 0 0 0 0 400 1\n"
         "36 0.1 0.00006 0 0 0 0 0 0 0 0\n"
         "0.5 0.25 800\n"
         "1 X= 0.125\n"
         "0\n"
         "end of the batter\n"
         "C two columns\n"
         "N=2 C=3 B=2,2 S=72 H=240 O=24 W=0 A=1,1\n"
         "1 A=36 J=500 I=1000,2000 E=3600 G=1500\n"
         "2 A=48 J=600 I=1500,2500 E=3600 G=1500\n"
         "3 A=60 J=700 I=2000,3000 E=3600 G=1500\n"
         "4 A=24 J=300 I=800,900 E=29000 G=11000\n"
         "  1 10 M= 5\n"
         "E=3600 U=0.2 T=48\n"
         "1\n"
         "8 A=100\n"
         "C dead and live\n"
         "18 L=1 F=12 -6 240 120 0 -24\n"
         "7 L=2 F=3 0 0 0 0 12\n"
         "0\n";
}

}  // namespace zandor::pre_model::testing
