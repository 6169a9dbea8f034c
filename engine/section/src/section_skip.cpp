#include "input_support.h"
#include "zandor/section/section_input.h"

namespace zandor::section {

using detail::Message;
using detail::next_card;
using detail::read_int;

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
  const int ktype = read_int(in, 'K', 0);
  if (ktype < 1 || ktype > 3) {
    Message()
        .text(" *** Error - THE VALUE FOR KTYPE MUST BE 1 2 OR 3")
        .text("     USE KTYPE = 1 FOR CIRCULAR PILE.")
        .text("     USE KTYPE = 2 FOR RECTANGULAR PILE.")
        .text("     USE KTYPE = 3 FOR STEEL H-PILE.")
        .fmt("(' The input value for KTYPE = ',I5)", {ktype})
        .stop(in.io);
  }
  const int matopt = read_int(in, 'M', 0);
  if (matopt == 1) {
    std::array<double, 8> v{};
    in.reader.read_reals('S', v);
    for (std::size_t k = 0; k < 4; ++k) {
      if ((v[k] == 0.0) != (v[k + 4] == 0.0)) {
        Message m;
        // The property set is not known here; 0 stands for it.
        m.fmt("(' *** Warning - Both Fy and E are not specified for cross section ',I5)", {0})
            .text(" Will be ignored if not needed");
        for (const auto& l : m.lines()) in.io.report.out() << l << '\n';
        for (const auto& l : m.lines()) in.io.screen << l << '\n';
      }
    }
  } else if (matopt == 2) {
    std::array<int, 4> ksteel{};
    in.reader.read_ints('S', ksteel);
    for (int k = 0; k < 4; ++k) {
      const int v = ksteel[static_cast<std::size_t>(k)];
      if (v != 0 && v != 1) {
        Message()
            .text(" *** ERROR - INPUT VALUES FOR KSTEEL MUST BE 1 OR 0")
            .fmt("(' The input value of KSTEEL(',I2,') was ',I5)", {k + 1, v})
            .stop(in.io);
      }
    }
    next_card(in);  // concrete curve
    if (read_int(in, 'C', 0) != 0) next_card(in);  // concrete strains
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
    const int istnopt = read_int(in, 'N', 0);
    if (istnopt != 1 && istnopt != 2) {
      Message()
          .text(" *** Error - THE VALUE FOR ISTNOPT MUST BE 1 OR 2")
          .text("     USE ISTNOPT=1 FOR STD. REINF.")
          .text("     USE ISTNOPT=2 FOR USER SPECIFIED REINF.")
          .fmt("(' The input value for ISTNOPT = ',I5)", {istnopt})
          .stop(in.io);
    }
    if (istnopt == 2) {
      next_card(in);
      const int ngrps = read_int(in, 'G', 0);
      if (ngrps > kMaxGroups) {
        Message()
            .blank()
            .blank()
            .text(" *** Error - A Maximum of 20 bar groups are allowed")
            .text(" Reduce the number of specified bar groups in the cross Section")
            .blank()
            .blank()
            .stop(in.io);
      }
      hpi = read_int(in, 'I', 0);
      for (int g = 0; g < ngrps; ++g) next_card(in);
    }
  } else if (ktype == 1) {
    next_card(in);
    const int nl = read_int(in, 'L', 0);
    const int icon = read_int(in, 'C', 0);
    hpi = read_int(in, 'I', 0);
    for (int l = 0; l < nl; ++l) next_card(in);
    if (icon > 0) next_card(in);
  }
  if (ktype == 3 || hpi == 1) {
    next_card(in);
    next_card(in);
  }
}

}  // namespace zandor::section
