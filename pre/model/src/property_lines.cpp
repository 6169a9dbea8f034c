#include <algorithm>
#include <ostream>
#include <vector>

#include "zandor/deck/card_layout.h"
#include "zandor/pre_model/input_writer.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_model {

using deck::format_data_line;
using deck::put_line;
using deck::squeeze_line;
using deck::write_comment_line;
using deck::write_wrapped_line;

namespace {

double d(float v) { return static_cast<double>(v); }

// Feet in the mixed form.
double length_value(float inches, UnitForm form) { return form == UnitForm::mixed ? d(inches) / 12.0 : d(inches); }

void write_comments(std::ostream& out, const PreModel& m, std::int32_t owner) {
  for (const CommentLine& c : m.comments.lines)
    if (c.owner == owner) write_comment_line(out, c.text);
}

std::vector<FieldArg> first_values(const MaterialCurve& c, bool stresses) {
  std::vector<FieldArg> v;
  const int n = std::clamp<int>(c.points, 0, MaterialCurve::max_points);
  for (int k = 0; k < n; ++k) v.emplace_back(d(stresses ? c.stresses[static_cast<std::size_t>(k)] : c.strains[static_cast<std::size_t>(k)]));
  return v;
}

bool strains_rise(const MaterialCurve& c) {
  for (int k = 1; k < c.points; ++k)
    if (!(c.strains[static_cast<std::size_t>(k)] > c.strains[static_cast<std::size_t>(k - 1)])) return false;
  return true;
}

// The linear member values of a structure property number, or those of the
// first number from 2 on that has them.
const std::array<float, 7>* member_linear_values(const PreModel& m, int number, int basic_count, int extra_sets) {
  const auto& slots = m.members.slots;
  const auto slot = [&](int n) -> const std::array<float, 7>* {
    return n >= 1 && n <= static_cast<int>(slots.size()) ? &slots[static_cast<std::size_t>(n - 1)] : nullptr;
  };
  if (const auto* own = slot(number); own != nullptr && (*own)[0] > 0.0f) return own;
  for (int n = 2; n <= basic_count + extra_sets; ++n)
    if (const auto* other = slot(n); other != nullptr && (*other)[0] > 0.0f) return other;
  return nullptr;
}

void write_linear_pile(std::ostream& out, const PropertyValues& p, UnitForm form) {
  const double l = length_value(p.length, form);
  std::string line;
  if (p.ktype == 1) {
    line = format_data_line(
        "('L=',G15.5,' E=',G15.5,' I=',G15.5,',',G15.5,' J=',G15.5,' A=',G15.5,' D=',G15.5,' K=',I3)",
        std::vector<FieldArg>{l, d(p.modulus), d(p.inertia[0]), d(p.inertia[1]), d(p.torsion), d(p.area), d(p.width),
                              p.ktype});
  } else {
    // A linear H-section is a rectangle to the engine: the K= 3 tells it apart.
    line = format_data_line(
        "('L=',G15.5,' E=',G15.5,' I=',G15.5,',',G15.5,' J=',G15.5,' A=',G15.5,' W=',G15.5,' D=',G15.5,' K=',I3)",
        std::vector<FieldArg>{l, d(p.modulus), d(p.inertia[0]), d(p.inertia[1]), d(p.torsion), d(p.area), d(p.width),
                              d(p.depth), p.ktype});
  }
  // Without G= the engine derives the shear modulus from E.
  if (p.shear_modulus != 0.0f) line += format_data_line("(' G=',G15.5)", std::vector<FieldArg>{d(p.shear_modulus)});
  write_wrapped_line(out, squeeze_line(line));
}

// Five standard values replaced by the units code's own when they are unset
// or are the default of another unit system.
void apply_standard_defaults(PropertyValues& p, int units_code) {
  float* values[5] = {&p.concrete[0], &p.concrete[1], &p.steel[0][1], &p.steel[1][1], &p.bar_groups[0].prestress};
  const int code = std::clamp(units_code, 0, 2);
  const std::array<float, 5> own = standard_material_defaults(code);
  for (int k = 0; k < 5; ++k) {
    float& v = *values[k];
    bool other_default = false;
    for (int u = 0; u < 3; ++u)
      if (u != code && v == standard_material_defaults(u)[static_cast<std::size_t>(k)]) other_default = true;
    if (v <= 0.0f || other_default) v = own[static_cast<std::size_t>(k)];
  }
}

void write_custom_curves(std::ostream& out, const PropertyValues& p) {
  const MaterialCurve& c = p.concrete_curve;
  if (c.points > 0) {
    std::vector<FieldArg> key{"NC=", c.points};
    for (auto& v : first_values(c, true)) key.push_back(v);
    put_line(out, "(A3,I5,15(G15.5,' ,'))", key);
    put_line(out, "(15(G12.5,' ,'))", first_values(c, false));
  } else {
    put_line(out, "(A3,I5)", {"NC=", c.points});
  }
  for (int j = 1; j <= 4; ++j) {
    const MaterialCurve& s = p.steel_curves[static_cast<std::size_t>(j - 1)];
    if (p.ksteel[static_cast<std::size_t>(j - 1)] <= 0 || s.points <= 0) continue;
    std::vector<FieldArg> key{"S", std::string(1, static_cast<char>('0' + j)), "=", s.points};
    for (auto& v : first_values(s, true)) key.push_back(v);
    put_line(out, "(3A1,I3,15(G15.5,' ,'))", key);
    // The strains and then the yield strain, which the engine asks for on
    // the strain line of every steel but the strands.
    std::string line = format_data_line("(15(G12.5,' ,'))", first_values(s, false));
    const FieldArg yield[] = {" Y=", d(p.steel[0][static_cast<std::size_t>(j - 1)]), " "};
    line += format_data_line("(A3,G12.5,A1)", yield);
    write_wrapped_line(out, squeeze_line(line));
  }
}

void write_rectangular_lines(std::ostream& out, PropertyValues& p) {
  if (p.depth != 0.0f && p.depth != p.width) {
    put_line(out, "('W=',G15.5,' D=',G15.5,' V=',G15.5,' N=',I5,A)",
             {d(p.width), d(p.depth), d(p.void_diameter), p.istnopt, " : (rect)"});
  } else if (p.istnopt == 1) {
    if (p.bar_groups[0].prestress <= 0.0f) p.bar_groups[0].prestress = 145.0f;
    put_line(out, "('W= ',G15.5,' V=',G15.5,' N=',I5,' P=',G15.5,A)",
             {d(p.width), d(p.void_diameter), p.istnopt, d(p.bar_groups[0].prestress), " : (square)"});
  } else {
    put_line(out, "('W= ',G15.5,' V=',G15.5,' N=',I5,A)", {d(p.width), d(p.void_diameter), p.istnopt, " : (square)"});
  }
  if (p.istnopt != 2) return;
  put_line(out, "('NG=',I5,' HPI=',I2,A)", {p.bar_group_count, p.hpi, " :NGRPS,H-PILE"});
  const int groups = std::clamp<int>(p.bar_group_count, 0, PropertyValues::max_bar_groups);
  for (int g = 1; g <= groups; ++g) {
    const BarGroup& b = p.bar_groups[static_cast<std::size_t>(g - 1)];
    // The generation direction is 2 or 3; one never set is taken along 3.
    const int direction = static_cast<int>(b.steel_type) == 2 ? 2 : 3;
    put_line(out, "(4(G15.5,' ,'),' N=',I5,' D=',A1,A,I2)",
             {d(b.area), d(b.coord2), d(b.coord3), d(b.prestress), b.bar_count, std::string(1, static_cast<char>('0' + direction)),
              " : AS,XS,YS,prest,N,D,Group #", g});
  }
}

void write_round_lines(std::ostream& out, const PropertyValues& p) {
  put_line(out, "('NL=',I3,' D=',G15.5,' V=',G15.5,' TH=',G15.5,' HPI=',I2,' T=',I2,' C=',I2,A)",
           {p.bar_group_count, d(p.width), d(p.void_diameter), d(p.shell_thickness), p.hpi, p.ispti, p.icon,
            " : (round)"});
  const int layers = std::clamp<int>(p.bar_group_count, 0, PropertyValues::max_bar_groups);
  for (int g = 1; g <= layers; ++g) {
    const BarGroup& b = p.bar_groups[static_cast<std::size_t>(g - 1)];
    put_line(out, "(G15.5,',',I5,' D=',G15.5,' A=',G15.5,A,I2)",
             {d(b.prestress), b.bar_count, d(b.coord2), d(b.area), " : prest,# bars, Diam, Area, # bars Group #", g});
  }
  if (p.icon > 0)
    put_line(out, "('Y=',G15.5,' S=',G15.5,' D=',G15.5,A)",
             {d(p.confinement_yield), d(p.confinement_spacing), d(p.confinement_bar_diameter), " : Confinement Data"});
}

void write_h_section_lines(std::ostream& out, const PropertyValues& p) {
  put_line(out, "('OR=',I2,' H-Pile orientation')", {p.h_orientation});
  if (p.h_designation > 0.0f)
    put_line(out, "('D=',G14.5,' U=',G14.5)", {d(p.h_depth), d(p.h_designation)});
  else
    put_line(out, "('D=',G14.5,' TW=',G14.5,' B=',G14.5,' TF=',G14.5)",
             {d(p.h_depth), d(p.h_web_thickness), d(p.h_flange_width), d(p.h_flange_thickness)});
}

}  // namespace

std::array<float, 5> standard_material_defaults(int units_code) {
  switch (units_code) {
    case 1:
      return {41370.0f, 30441424.0f, 1861650.0f, 199955008.0f, 999775.0f};
    case 2:
      return {0.04137f, 30.44f, 1.8617f, 199.95f, 0.9998f};
    default:
      return {6.0f, 4415.0f, 270.0f, 29000.0f, 145.0f};
  }
}

WriteOutcome check_custom_curves(const PropertyValues& p, const std::string& what) {
  if (p.matopt != 2) return {};
  const std::string first = "Stress-strain curve of " + what;
  const MaterialCurve& c = p.concrete_curve;
  if (c.points == 1 || c.points > MaterialCurve::max_points || c.points < 0)
    return WriteOutcome::refused(first, "concrete needs 2 to 15 points, or 0");
  if (!strains_rise(c)) return WriteOutcome::refused(first, "concrete strains must rise from point to point");
  static const char* const steels[] = {"mild steel", "prestressing steel", "H-pile steel", "tubular steel"};
  for (std::size_t j = 0; j < 4; ++j) {
    if (p.ksteel[j] <= 0) continue;
    const MaterialCurve& s = p.steel_curves[j];
    if (s.points < 2 || s.points > MaterialCurve::max_points)
      return WriteOutcome::refused(first, std::string(steels[j]) + " needs 2 to 15 points");
    if (!strains_rise(s)) return WriteOutcome::refused(first, std::string(steels[j]) + " strains must rise from point to point");
  }
  return {};
}

WriteOutcome write_property_lines(std::ostream& out, PreModel& m, GroupMode mode, int number, int basic_count,
                                  int extra_sets, int material_option, UnitForm form) {
  PropertyValues& p = m.current;
  const bool pile = mode == GroupMode::pile_segment;

  const std::int32_t owner =
      (pile ? comment_owner::pile_segment_base : comment_owner::structure_property_base) + number;
  if (material_option == 1) {
    // A linear group's comments follow its one line, so none is lost.
    if (pile) {
      write_linear_pile(out, p, form);
      write_comments(out, m, owner);
      return {};
    }
    const std::array<float, 7>* v = member_linear_values(m, number, basic_count, extra_sets);
    if (v == nullptr)
      return WriteOutcome::refused("Error-No linear properties set", "Save stopped, go back to structure->properties");
    const auto& a = *v;
    put_line(out, "(4X,'I=',G15.5,1X,G15.5,' J=',G15.5,' A=',G15.5,' E=',G15.5,' G=',G15.5)",
             {d(a[0]), d(a[1]), d(a[2]), d(a[3]), d(a[4]), d(a[5])});
    write_comments(out, m, owner);
    return {};
  }

  const std::string what = (pile ? "pile segment " : "structure property ") + std::to_string(number);
  if (const WriteOutcome check = check_custom_curves(p, what); !check.ok) return check;

  if (p.matopt != 2 && p.istnopt == 1 && p.ktype == 2) apply_standard_defaults(p, m.control.units_code);

  const double l = length_value(p.length, form);
  if (p.matopt == 2) {
    const std::vector<FieldArg> tail{p.matopt, p.ksteel[0], p.ksteel[1], p.ksteel[2], p.ksteel[3], p.ktype};
    if (pile) {
      std::vector<FieldArg> v{l};
      v.insert(v.end(), tail.begin(), tail.end());
      put_line(out, "('L= ',G15.5,' M=',I5,' S=',4(I2,','),' K=',I2)", v);
    } else {
      put_line(out, "(' M=',I5,' S=',4(I2,','),' K=',I2)", tail);
    }
  } else {
    std::vector<FieldArg> v;
    if (pile) v.emplace_back(l);
    v.emplace_back(p.matopt);
    v.emplace_back(d(p.concrete[0]));
    v.emplace_back(d(p.concrete[1]));
    for (const auto& row : p.steel)
      for (float s : row) v.emplace_back(d(s));
    v.emplace_back(p.ktype);
    put_line(out,
             pile ? "('L=',G15.5,' M=',I5,' C=',2(G15.5,' ,'),' S=',8(G15.5,' ,'),' K=',I2)"
                  : "(' M=',I5,' C=',2(G15.5,' ,'),' S=',8(G15.5,' ,'),' K=',I2)",
             v);
  }
  write_comments(out, m, owner);
  if (p.matopt == 2) write_custom_curves(out, p);

  if (p.ktype == 2) write_rectangular_lines(out, p);
  if (p.ktype == 1) write_round_lines(out, p);
  if (p.ktype == 3 || p.hpi == 1) write_h_section_lines(out, p);
  return {};
}

}  // namespace zandor::pre_model
