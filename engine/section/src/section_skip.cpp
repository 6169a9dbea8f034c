#include "input_support.h"
#include "zandor/section/section_input.h"

namespace zandor::section {

using detail::next_card;

void skip_section_lines(SectionInput& in, int option, const SkippedGroups& groups) {
  if (groups.skip != 0) return;
  const int a = groups.a, b = groups.b, c = groups.c, d = groups.d, n = groups.n;
  int count = a == 1 ? n + 4 : b == 1 ? n + 3 : n + 2;
  if (d > 0) count += 1;
  if (c > 0 && a == 1) count += 2;
  if (c > 0 && b == 1) count += 1;
  // The first property set (the connectors) has no group in the input.
  for (int group = 1; group < count; ++group) {
    next_card(in);
    if (option == 2 || option == 3) check_section_input(in, option);
  }
}

void check_section_input(SectionInput& in, int /*option*/) {
  // Own copies of the values that decide the group's length.
  const int ktype = in.reader.read_int('K', 0);
  detail::check_section_kind(in, ktype);
  const int matopt = in.reader.read_int('M', 0);
  if (matopt == 1) {
    std::array<double, 8> v{};
    in.reader.read_reals('S', v);
    for (std::size_t k = 0; k < 4; ++k) {
      if ((v[k] == 0.0) != (v[k + 4] == 0.0)) {
        // The property set is not known here; 0 stands for it.
        Message()
            .fmt("(' *** Warning - Both Fy and E are not specified for cross section ',I5)", {0})
            .text(" Will be ignored if not needed")
            .warn(in.sink);
      }
    }
  } else if (matopt == 2) {
    std::array<int, 4> ksteel{};
    in.reader.read_ints('S', ksteel);
    detail::check_steel_switches(in, ksteel);
    next_card(in);  // concrete curve
    if (in.reader.read_int('C', 0) != 0) next_card(in);  // concrete strains
    for (int v : ksteel) {
      if (v == 1) {
        next_card(in);
        next_card(in);
      }
    }
  }

  int hpi = 0;
  if (ktype == 2) {
    next_card(in);
    const int istnopt = in.reader.read_int('N', 0);
    detail::check_reinforcement_option(in, istnopt);
    if (istnopt == 2) {
      next_card(in);
      const int ngrps = in.reader.read_int('G', 0);
      detail::check_bar_group_count(in, ngrps);
      hpi = in.reader.read_int('I', 0);
      for (int g = 0; g < ngrps; ++g) next_card(in);
    }
  } else if (ktype == 1) {
    next_card(in);
    const int nl = in.reader.read_int('L', 0);
    const int icon = in.reader.read_int('C', 0);
    hpi = in.reader.read_int('I', 0);
    for (int l = 0; l < nl; ++l) next_card(in);
    if (icon > 0) next_card(in);
  }
  if (ktype == 3 || hpi == 1) {
    next_card(in);
    next_card(in);
  }
}

}  // namespace zandor::section
