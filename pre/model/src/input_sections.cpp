#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "zandor/deck/card_layout.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/notices.h"
#include "zandor/pre_model/py_multipliers.h"

namespace zandor::pre_model {

using deck::format_data_line;
using deck::put_line;
using deck::squeeze_line;
using deck::write_comment_line;
using deck::write_wrapped_line;

namespace {

double d(float v) { return static_cast<double>(v); }

void write_comments(std::ostream& out, const PreModel& m, std::int32_t owner) {
  for (const CommentLine& c : m.comments.lines)
    if (c.owner == owner) write_comment_line(out, c.text);
}

std::vector<FieldArg> reals(std::span<const float> v) {
  std::vector<FieldArg> out;
  for (float x : v) out.emplace_back(d(x));
  return out;
}

void fill_unset_defaults(ModelTable<float>& pymult, int column, int n) {
  const auto at = [&](int pos) -> float& { return pymult(pos - 1, column); };
  if (n < 2 || at(n) != 0.0f || at(n - 1) != 0.0f) return;
  for (int k = 1; k <= n - 2; ++k) at(k) = 0.3f;
  at(n - 1) = 0.4f;
  at(n) = 0.8f;
}

void write_py_multipliers(std::ostream& out, PreModel& m, std::array<int, 2>& counts) {
  refresh_py_multiplier_defaults(m, counts);
  const std::array<int, 2> occupied = occupied_py_positions(m);
  for (int c = 0; c < 2; ++c) fill_unset_defaults(m.arrays.pymult, c, occupied[c]);
  for (int c = 0; c < 2; ++c) {
    const auto column = std::as_const(m.arrays.pymult).column(c).first(static_cast<std::size_t>(occupied[c]));
    put_line(out, "(60G12.5)", reals(column));
  }
}

}  // namespace

std::string given_field(char key, const GivenReal& v, double factor, std::string_view layout) {
  if (!v.given) return {};
  const FieldArg value(static_cast<double>(v.value) * factor);
  return std::string(" ") + key + "=" + format_data_line(layout, std::span<const FieldArg>(&value, 1));
}

PileSectionOutcome write_pile_section(std::ostream& out, PreModel& m, std::array<int, 2>& py_row_counts,
                                      UnitForm form) {
  const bool mixed = form == UnitForm::mixed;
  SilentNotices quiet;
  PileSectionOutcome result;
  out << "PILE\n";
  write_comments(out, m, comment_owner::pile_group);
  if (m.property_sets.nseg == 0) {
    m.current.length = m.pile.total_length;
    m.property_sets.nseg = 1;
    put_propset(m.property_sets, m.current, 1, quiet);
  }
  if (m.pile.partial_fixity <= 0.0f) m.pile.partial_fixity = 1.0f;
  put_line(out, "('NSEG=',I3,' S= ',E12.4,' M= ',E12.4,' P= ',F10.5)",
           {m.property_sets.nseg, d(m.pile.slump), mixed ? d(m.pile.unit_weight) * 1728000.0 : d(m.pile.unit_weight),
            d(m.pile.partial_fixity)});
  for (int k = 1; k <= m.property_sets.nseg; ++k) {
    get_propset(m.property_sets, m.current, k);
    result.outcome = write_property_lines(out, m, GroupMode::pile_segment, k, 0, 0, m.control.nlopt, form);
    if (!result.outcome.ok) return result;
    // The material defaults the group took stay with the segment.
    put_propset(m.property_sets, m.current, k, quiet);
  }
  // Comments read after linear groups belong to the pile group's end.
  write_comments(out, m, comment_owner::after_linear_groups);

  // The cap elevation is written as held: E= 0 with the ground at 100 would
  // put the cap 100 below ground.
  m.pile.free_length = m.pile.cap_elevation - m.control.ground_elevation;
  result.free_length_too_long = m.pile.free_length >= m.pile.total_length;
  if (m.pile.free_length <= 0.0f)
    m.grid.pile_s = 5;
  else if (m.grid.pile_s <= 0)
    m.grid.pile_s = 1;
  std::string line = format_data_line("('E=',G14.5,' H=',I5,' S=',I5,' A=',F6.3)",
                                      std::vector<FieldArg>{mixed ? d(m.pile.cap_elevation) / 12.0 : d(m.pile.cap_elevation),
                                                            m.grid.kfix, m.grid.pile_s, d(m.pile.axeff)});
  const EngineOnlyValues& kept = m.engine_only;
  line += given_field('Z', kept.cap_gap, 1.0, "(G14.5)");
  if (kept.cap_bearing != 0) line += format_data_line("(' C=',I5)", std::vector<FieldArg>{kept.cap_bearing});
  if (kept.cap_lateral != 0) line += format_data_line("(' P=',I5)", std::vector<FieldArg>{kept.cap_lateral});
  write_wrapped_line(out, squeeze_line(line));
  put_line(out, "(2I6,A)", {m.grid.npx, m.grid.npy, " : NPX, NPY "});
  if (m.grid.npx * m.grid.npy > 1) {
    const auto spacings = [&](const ModelTable<float>& a, int n) {
      return reals(a.column(0).first(static_cast<std::size_t>(std::clamp(n - 1, 0, a.rows))));
    };
    put_line(out, "(60G12.5)", spacings(m.arrays.pspacx, m.grid.npx));
    put_line(out, "(60G12.5)", spacings(m.arrays.pspacy, m.grid.npy));
  }
  if (m.soil.iflex == 0) write_py_multipliers(out, m, py_row_counts);
  out << ":\n";
  return result;
}

WriteOutcome check_batter(const PreModel& m) {
  const int piles = std::min(m.grid.piles, m.arrays.xycbat.rows);
  for (int p = 0; p < piles; ++p)
    for (int c = 0; c < 3; ++c)
      if (std::abs(m.arrays.xycbat(p, c)) > 0.5f)
        return WriteOutcome::refused("Batter of pile " + std::to_string(p + 1) + " is steeper than 0.5",
                                     "give it as a slope: horizontal run per unit of depth");
  return {};
}

}  // namespace zandor::pre_model
