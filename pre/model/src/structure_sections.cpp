#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "zandor/pre_model/bent_nodes.h"
#include "zandor/pre_model/generation_state.h"
#include "zandor/deck/card_layout.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/notices.h"
#include "zandor/pre_model/property_sets.h"

namespace zandor::pre_model {

using deck::format_data_line;
using deck::put_line;
using deck::squeeze_line;
using deck::write_comment_line;
using deck::write_wrapped_line;

namespace {

double d(float v) { return static_cast<double>(v); }
double length(float inches, UnitForm form) { return form == UnitForm::mixed ? d(inches) / 12.0 : d(inches); }
int rounded(float v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e9f, 1.0e9f))); }

bool column_tapered(const PreModel& m) { return m.pier.taper_column_steps > 0; }
bool cantilever_tapered(const PreModel& m) {
  return m.pier.taper_cantilever_steps > 0 && m.pier.cantilever_length > 0.0f;
}

void write_comments(std::ostream& out, const PreModel& m, std::int32_t owner) {
  for (const CommentLine& c : m.comments.lines)
    if (c.owner == owner) write_comment_line(out, c.text);
}

void write_structure_line(std::ostream& out, const PreModel& m, StructureKind kind, UnitForm form) {
  const PierParameters& p = m.pier;
  // A taper that does not count is written 0, so the file says what it means.
  const int t1 = p.taper_column_steps > 0 ? p.taper_column_steps : 0;
  const int t2 = cantilever_tapered(m) ? p.taper_cantilever_steps : 0;
  const int j = m.members.pier_material_option;
  const int sets = p.extra_members > 0 ? p.extra_property_sets : 0;
  switch (kind) {
    case StructureKind::pier:
      if (p.bearing_count <= 1 || bearings_uniform(m)) {
        put_line(out,
                 "(4X,'N=',I6,' S=',F12.6,' H=',G12.5,' O=',G12.5,' C=',I6,' B=',I6,',',I6,' W=',G12.5,' A=',I6,',',"
                 "I6,' P=',I3,',',G12.5,',',G12.5,' J=',I3,' T=',I3,',',I3)",
                 {p.columns, length(p.column_spacing, form), length(p.height, form), length(p.first_offset, form),
                  p.column_nodes, p.beam_nodes, p.cantilever_nodes, length(p.cantilever_length, form),
                  p.extra_members, sets, p.bearing_count, length(p.bearing_spacing, form),
                  length(p.first_bearing, form), j, t1, t2});
      } else {
        std::vector<FieldArg> v{p.columns, length(p.column_spacing, form), length(p.height, form),
                                length(p.first_offset, form), p.column_nodes, p.beam_nodes, p.cantilever_nodes,
                                length(p.cantilever_length, form), p.extra_members, sets, j, t1, t2,
                                p.bearing_count, length(p.first_bearing, form)};
        for (const double s : bearing_spacings(m)) v.emplace_back(form == UnitForm::mixed ? s / 12.0 : s);
        put_line(out,
                 "(4X,'N=',I6,' S=',F12.6,' H=',G12.5,' O=',G12.5,' C=',I6,' B=',I6,',',I6,' W=',G12.5,' A=',I6,',',"
                 "I6,' J=',I3,' T=',I3,',',I3,' V=',I3,',',G12.5,40(',',G12.5))",
                 v);
      }
      break;
    case StructureKind::high_mast:
      put_line(out, "(4X,'N=',I6,' H=',G12.5,' C=',I6,' B=',I6,',',I6,' W=',G12.5,' A=',I6,',',I6,' J=',I3,' T=',I3,',',I3)",
               {p.columns, length(p.height, form), p.column_nodes, p.beam_nodes, p.cantilever_nodes,
                length(p.cantilever_length, form), p.extra_members, sets, j, t1, t2});
      break;
    case StructureKind::retaining_wall:
    case StructureKind::sound_wall:
      put_line(out, "(4X,' H=',G12.5,' A=',I6,',',I6,' S=',G12.5,' J=',I3,' T=',I3,' C=',I3)",
               {length(p.height, form), p.extra_members, sets, length(p.column_spacing, form), j, t1, p.column_nodes});
      break;
  }
}

// The member a structure property number stands for, as its editor names it.
std::string property_name(const PreModel& m, int number) {
  const StructureKind kind = structure_kind(m.structure);
  const bool wall = kind == StructureKind::retaining_wall || kind == StructureKind::sound_wall;
  switch (number) {
    case 2: return wall ? "Wall" : column_tapered(m) ? "Tapered Column Base" : "Column";
    case 3: return "Tapered Column Top";
    case 4: return kind == StructureKind::high_mast ? "Arm" : "Beam";
    case 5: return "Center Beam";
    case 6: return "Tapered Cantilever Base";
    case 7: return "Tapered Cantilever Tip";
    default: return "Extra Member Property #" + std::to_string(number - 7);
  }
}

// Whether a nonlinear set can be written as it stands.
bool usable_set(const PropertyValues& p) {
  return p.width > 0.0f && !(p.istnopt == 2 && p.bar_groups[0].area == 0.0f);
}

// One nonlinear group: its own set, or, when unusable, the first pile
// segment's set, after the warning where the engine would miss it.
WriteOutcome write_nonlinear_group(std::ostream& out, PreModel& m, int group, int number, int basic, int sets,
                                   int j, UnitForm form, Notices& notices) {
  get_propset(m.property_sets, m.current, number + 25);
  if (!usable_set(m.current)) {
    const int n = m.pier.columns;
    const int t1 = m.pier.taper_column_steps;
    const bool tc = column_tapered(m);
    const bool tk = cantilever_tapered(m);
    const bool warn = n > 1 || (!tc && !tk && group != 4) || (!tc && tk && group != 3 && group != 4) ||
                      (tc && group != t1 + 2 && group != t1 + 3);
    if (warn)
      notices.message_box("Warning-Structure properties Defaulted",
                          property_name(m, number) + " not specified - pile segment 1 used, Check!");
    if (!(m.current.width > 0.0f)) {
      get_propset(m.property_sets, m.current, 1);
      if (!(m.current.width > 0.0f))
        return WriteOutcome::refused("Error-No nonlinear properties choosen",
                                     "Save stopped, go back to structure->properties");
    }
  }
  return write_property_lines(out, m, GroupMode::structure_member, number, basic, sets, j, form);
}

void load_factor_line(std::ostream& out, std::string_view key, const PreModel& m, int column) {
  std::vector<FieldArg> v;
  const int cases = std::clamp(m.control.load_cases, 0, m.arrays.prld.rows);
  for (int k = 0; k < cases; ++k) v.emplace_back(d(m.arrays.prld(k, column)));
  // G12.5, so that a small wind pressure keeps its digits.
  put_line(out, std::string("(4X,'") + std::string(key) + "=',100(G12.5,','))", v);
}

void write_wall_lines(std::ostream& out, const PreModel& m, UnitForm form) {
  const WallParameters& w = m.wall;
  const bool mixed = form == UnitForm::mixed;
  put_line(out, "(4X,'O=',I6,' S=',I6,' L=',I6)", {w.pressure_option, w.surcharge_option, w.layers});
  double q = w.surcharge[0], x = w.surcharge[1], width = w.surcharge[2];
  if (mixed) {
    switch (w.surcharge_option) {
      case 1: q *= 144000.0; break;
      case 2: q *= 12000.0; x /= 12.0; break;
      case 3: q *= 144000.0; x /= 12.0; width /= 12.0; break;
      default: break;
    }
  }
  // Seven digits, not three: the stem's nodes, which loads name, lie where
  // the engine computes them from these values.
  put_line(out, "(4X,'A=',G15.7,' S=',G15.7,' H=',G15.7,' G=',G15.7,' Q=',G15.7,',',G15.7,',',G15.7)",
           {d(w.angle), d(w.ground_slope), length(w.water_height, form), mixed ? d(w.water_density) * 1728000.0 : d(w.water_density),
            q, x, width});
  const auto& rw = m.arrays.rwdata;
  const int layers = std::clamp(w.layers, 0, rw.rows);
  for (int k = 0; k < layers; ++k) {
    put_line(out, "(4X,'T=',G15.7,' S=',I6,' P=',G15.7,',',G15.7,',',G15.7,' G=',G15.7,',',G15.7)",
             {length(rw(k, 5), form), rounded(rw(k, 6)), mixed ? d(rw(k, 0)) * 144000.0 : d(rw(k, 0)), d(rw(k, 1)),
              d(rw(k, 2)), mixed ? d(rw(k, 3)) * 1728000.0 : d(rw(k, 3)), mixed ? d(rw(k, 4)) * 1728000.0 : d(rw(k, 4))});
  }
  load_factor_line(out, "L", m, 0);
}

// A load line's or spring line's six values; rotations and moments per foot
// in the mixed form.
std::vector<FieldArg> six(const SixValues& values, UnitForm form) {
  std::vector<FieldArg> v;
  for (std::size_t r = 0; r < values.size(); ++r)
    v.emplace_back(d(values[r]) / (form == UnitForm::mixed && r >= 3 ? 12.0 : 1.0));
  return v;
}

}  // namespace

int basic_property_count(const PreModel& m) {
  const StructureKind kind = structure_kind(m.structure);
  int n = kind == StructureKind::pier ? 4 : kind == StructureKind::high_mast ? 3 : 2;
  if (column_tapered(m)) ++n;
  if (cantilever_tapered(m)) n += kind == StructureKind::pier ? 2 : kind == StructureKind::high_mast ? 1 : 0;
  return n;
}

std::vector<int> structure_group_numbers(const PreModel& m) {
  const StructureKind kind = structure_kind(m.structure);
  std::vector<int> p{2};
  if (column_tapered(m)) p.push_back(3);
  if (kind == StructureKind::pier) {
    p.insert(p.end(), {4, 5});
    if (cantilever_tapered(m)) p.insert(p.end(), {6, 7});
  } else if (kind == StructureKind::high_mast) {
    if (cantilever_tapered(m))
      p.insert(p.end(), {6, 7});
    else
      p.push_back(4);
  }
  const int sets = m.pier.extra_members > 0 ? m.pier.extra_property_sets : 0;
  for (int n = 1; n <= sets; ++n) p.push_back(7 + n);
  return p;
}

WriteOutcome write_structure_section(std::ostream& out, PreModel& m, UnitForm form, Notices& notices) {
  PierParameters& p = m.pier;
  if (p.columns < 1 || m.counts.stiffness_mode == 1 || m.structure.column_analysis == 1) return {};
  const StructureKind kind = structure_kind(m.structure);
  static const char* const headers[] = {"STRUCTURE", "MAST", "RETAIN", "SOUND"};
  out << headers[static_cast<int>(kind)] << '\n';
  write_comments(out, m, comment_owner::structure);
  if (p.extra_members <= 0) p.extra_property_sets = 0;
  // A material option never chosen is the one its editor proposes first:
  // the engine refuses any other than 1 to 3.
  if (m.members.pier_material_option < 1 || m.members.pier_material_option > 3) {
    m.members.pier_material_option = 1;
    notices.message_box("Warning-Structure material Defaulted", "Material option J not chosen - 1 (Linear) saved");
  }
  write_structure_line(out, m, kind, form);

  const int basic = basic_property_count(m);
  const int sets = p.extra_property_sets;
  const int j = m.members.pier_material_option;
  const PropertyValues working = m.current;  // the groups are written through it
  const std::vector<int> numbers = structure_group_numbers(m);
  for (std::size_t g = 0; g < numbers.size(); ++g) {
    const int group = static_cast<int>(g) + 2;
    const WriteOutcome o = j == 1 ? write_property_lines(out, m, GroupMode::structure_member, numbers[g], basic, sets, 1, form)
                                  : write_nonlinear_group(out, m, group, numbers[g], basic, sets, j, form, notices);
    if (!o.ok) {
      m.current = working;
      return o;
    }
  }
  m.current = working;

  if (kind == StructureKind::retaining_wall) write_wall_lines(out, m, form);
  if (kind == StructureKind::sound_wall) {
    // The engine divides a sound wall's pressures by 144,000 in the mixed form.
    std::vector<FieldArg> v;
    const int cases = std::clamp(m.control.load_cases, 0, m.arrays.prld.rows);
    for (int k = 0; k < cases; ++k) v.emplace_back(d(m.arrays.prld(k, 0)) * (form == UnitForm::mixed ? 144000.0 : 1.0));
    put_line(out, "(4X,'L=',100(G12.5,','))", v);
  }
  if (kind == StructureKind::high_mast) {
    load_factor_line(out, " LC", m, 0);
    load_factor_line(out, " LA", m, 1);
  }
  const int extras = std::clamp(p.extra_members, 0, m.arrays.lmxtra.rows);
  for (int k = 0; k < extras; ++k) {
    int code = m.arrays.lmxtra(k, 2);
    if (code < 0) code = basic - code;
    code = std::min(code, basic + sets);
    put_line(out, "(1X,I6,',',I6,' M=',I6)", {m.arrays.lmxtra(k, 0), m.arrays.lmxtra(k, 1), code});
  }
  out << ":\n";
  return {};
}

void write_cap_section(std::ostream& out, const PreModel& m, UnitForm form) {
  if (m.grid.npx < 2 || m.grid.npy < 2) return;
  out << "CAP\n";
  std::string line = format_data_line("(2X,'E=',G15.5,' U=',G15.5,' T=',G15.5)",
                                      std::vector<FieldArg>{d(m.cap.e), d(m.cap.u), length(m.cap.t, form)});
  const EngineOnlyValues& kept = m.engine_only;
  line += given_field('G', kept.cap_g, 1.0, "(G15.5)") + given_field('M', kept.cap_m, 1.0, "(G15.5)") +
          given_field('R', kept.cap_r, 1.0, "(G15.5)");
  write_wrapped_line(out, squeeze_line(line));
  const int own = std::clamp(m.cap.own_thickness_cells, 0, m.arrays.lthcap.rows);
  for (int k = 0; k < own; ++k) {
    if (m.arrays.thcap.data[static_cast<std::size_t>(k)] == m.cap.t) continue;
    put_line(out, "(2X,I3,',',I3,' T=',G15.5)",
             {m.arrays.lthcap(k, 0), m.arrays.lthcap(k, 1), length(m.arrays.thcap.data[static_cast<std::size_t>(k)], form)});
  }
  out << ":\n";
}

void write_remove_section(std::ostream& out, const PreModel& m) {
  const int n = std::clamp(m.cap.removed_cells, 0, m.arrays.lrmcap.rows);
  if (n < 1) return;
  out << "REMOVE\n";
  for (int k = 0; k < n; ++k) put_line(out, "(1X,I3,',',I3)", {m.arrays.lrmcap(k, 0), m.arrays.lrmcap(k, 1)});
  out << ":\n";
}

void write_springs_section(std::ostream& out, PreModel& m, UnitForm form) {
  const std::int32_t loadable = m.counts.cap_pier_nodes;
  m.counts.springs = count_springs(m.load_list, loadable);
  if (m.counts.springs < 1 || m.structure.column_analysis == 1) return;
  out << "SPRINGS\n";
  put_line(out, "(I5,A)", {m.counts.springs, " : Number of springs"});
  for (std::int32_t node = 1; node <= loadable; ++node) {
    const auto e = find_spring_entry(m.load_list, node);
    if (!e) continue;
    std::vector<FieldArg> v{node};
    for (const FieldArg& x : six(m.load_list.entries[*e].values, form)) v.push_back(x);
    put_line(out, "(2X,I6,' S=',6(G15.7,' ,'))", v);
  }
  out << ":\n";
}

void write_load_section(std::ostream& out, PreModel& m, UnitForm form) {
  if (m.structure.column_analysis == 1) return;
  m.control.load_cases = std::max(m.control.load_cases, max_load_case(m.load_list));
  if (max_load_case(m.load_list) < 1) return;
  out << "LOAD\n";
  write_comments(out, m, comment_owner::loads);
  const std::int32_t loadable = m.counts.cap_pier_nodes;
  for (std::int32_t c = 1; c <= m.control.load_cases; ++c) {
    for (std::int32_t node = 1; node <= loadable; ++node) {
      const auto e = find_load_entry(m.load_list, c, node);
      if (!e) continue;
      std::vector<FieldArg> v{node, c};
      for (const FieldArg& x : six(m.load_list.entries[*e].values, form)) v.push_back(x);
      put_line(out, "(1X,I6,' L=',I6,' F=',6(G12.5,' ,'))", v);
    }
  }
  out << ": \n";
}

}  // namespace zandor::pre_model
