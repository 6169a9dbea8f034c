#include "unit_conversion.h"

#include <cctype>
#include <cmath>
#include <set>

namespace zandor::testing {

namespace {

using Dims = std::vector<Dimension>;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

int nearest(double v) { return static_cast<int>(std::lround(v)); }

// The columns of a soil layer's top line; the bottom line has the first nine.
// The mixed English option gives the strengths in pounds per square foot and
// the elevations in feet, but the moduli in ksi.
Dims layer_columns(int lateral_model) {
  const bool stiff_clay = lateral_model == 5 || lateral_model == 6;
  return {
      dim::none,                          // friction angle
      dim::lb_per_in3,                    // subgrade modulus
      dim::pcf,                           // unit weight
      dim::psf,                           // undrained shear strength
      dim::none,                          // e50
      stiff_clay ? dim::psf : dim::none,  // average strength, or e100
      dim::ksi,                           // shear modulus
      dim::none,                          // Poisson's ratio
      dim::psf,                           // shaft shear limit
      dim::feet,                          // thickness
      dim::none,                          // lateral model
      dim::none,                          // axial model
      dim::none,                          // torsional model
      dim::none,                          // surface type
      dim::psf,                           // unconfined compressive strength
      dim::none,                          // core recovery
      dim::ksi,                           // mass modulus
      dim::none,                          // mass to intact modulus
      dim::psf,                           // split tension strength
  };
}

// The tip line's three values by tip model (the fourth is the model).
Dims tip_columns(int model) {
  switch (model) {
    case 1:
      return {dim::ksi, dim::none, dim::force, dim::none};
    case 3:
      return {dim::psf, dim::none, dim::none, dim::none};
    case 4:
      return {dim::ksi, dim::none, dim::force, dim::none};
    default:
      return {dim::none};
  }
}

const LineLayout kLoadLine{
    {dim::none},
    {{"L", {dim::none}}, {"F", {dim::force, dim::force, dim::force, dim::kip_ft, dim::kip_ft, dim::kip_ft}}}};
// T= names the load's type for the load combinations.
const std::set<std::string> kLoadWords{"T"};

// Walks the PILE section's lines: the segments' property groups, the group's
// heights and switches, the grid and its spacings.
class PileSection {
 public:
  PileSection(const std::vector<std::string>& lines, std::size_t& i, int option, int iflex,
              std::vector<std::string>& out)
      : lines_(lines), i_(i), option_(option), iflex_(iflex), out_(out) {}

  void convert() {
    const LineValues first = take({{}, {{"G", {dim::none}}}});
    const int segments = nearest(first.first("G", 1));
    for (int s = 0; s < segments; ++s) segment();
    take({{},
          {{"F", {dim::feet}},
           {"Z", {dim::inches}},
           {"H", {dim::none}},
           {"S", {dim::none}},
           {"C", {dim::none}},
           {"P", {dim::none}},
           {"A", {dim::none}},
           {"E", {dim::feet}}}});
    const LineValues grid = take({{dim::none}, {}});
    const auto n = grid.of("");
    if (n.size() >= 2 && nearest(n[0]) * nearest(n[1]) > 1) {
      take({{dim::inches}, {}});
      take({{dim::inches}, {}});
    }
    if (iflex_ == 0) {  // the p-y multipliers by row, X then Y
      take({{dim::none}, {}});
      take({{dim::none}, {}});
    }
  }

 private:
  LineValues take(const LineLayout& layout) {
    if (i_ >= lines_.size()) throw std::invalid_argument("PILE section ends early");
    const std::string& l = lines_[i_++];
    out_.push_back(convert_line(l, layout, option_));
    return split_line(l);
  }

  void segment() {
    const std::string& l = lines_.at(i_);
    const LineValues probe = split_line(l);
    if (!probe.has("M")) {
      take({{},
            {{"K", {dim::none}},
             {"L", {dim::feet}},
             {"E", {dim::ksi}},
             {"I", {dim::inertia}},
             {"J", {dim::inertia}},
             {"G", {dim::ksi}},
             {"A", {dim::area}},
             {"D", {dim::inches}},
             {"W", {dim::inches}}}});
      return;
    }
    const LineValues head = take({{},
                                  {{"K", {dim::none}},
                                   {"L", {dim::feet}},
                                   {"M", {dim::none}},
                                   {"C", {dim::ksi, dim::ksi, dim::none}},
                                   {"S", {dim::ksi}},
                                   {"I", {dim::none}}}});
    if (nearest(head.first("M", 1)) != 1) throw std::invalid_argument("user material curves not known: " + l);
    int hpile = 0;
    switch (nearest(head.first("K", 1))) {
      case 1: {
        const LineValues g = take({{},
                                   {{"NL", {dim::none}},
                                    {"D", {dim::inches}},
                                    {"V", {dim::inches}},
                                    {"TH", {dim::inches}},
                                    {"HPI", {dim::none}},
                                    {"C", {dim::none}},
                                    {"T", {dim::none}}}});
        for (int k = 0; k < nearest(g.first("NL", 0)); ++k) {
          // Bar sizes are names, not measures; without one the layer gives
          // its prestress, diameter and bar area.
          if (split_line(lines_.at(i_)).has("N"))
            take({{dim::none}, {{"N", {dim::none}}, {"C", {dim::inches}}}});
          else
            take({{dim::ksi, dim::none}, {{"D", {dim::inches}}, {"A", {dim::area}}}});
        }
        if (nearest(g.first("C", 0)) > 0)
          take({{}, {{"Y", {dim::ksi}}, {"S", {dim::inches}}, {"N", {dim::none}}, {"D", {dim::inches}}}});
        hpile = nearest(g.first("HPI", 0));
        break;
      }
      case 2: {
        const LineValues probe_g = split_line(lines_.at(i_));
        if (nearest(probe_g.first("N", 1)) == 1) {
          standard_pile(probe_g);
          break;
        }
        take({{}, {{"W", {dim::inches}}, {"D", {dim::inches}}, {"V", {dim::inches}}, {"N", {dim::none}}}});
        {
          const LineValues h = take({{}, {{"NG", {dim::none}}, {"HPI", {dim::none}}}});
          for (int k = 0; k < nearest(h.first("NG", 0)); ++k)
            take({{dim::area, dim::inches, dim::inches, dim::ksi}, {{"N", {dim::none}}, {"D", {dim::none}}}});
          hpile = nearest(h.first("HPI", 0));
        }
        break;
      }
      case 3:
        hpile = 1;
        break;
      default:
        throw std::invalid_argument("section kind not known: " + l);
    }
    if (hpile == 0) return;
    take({{}, {{"OR", {dim::none}}}});
    // A standard shape is named by its nominal depth (in) and weight (lb/ft),
    // whatever the units of the run.
    if (split_line(lines_.at(i_)).first("U", 0.0) != 0.0)
      take({{}, {{"D", {dim::none}}, {"U", {dim::none}}}});
    else
      take({{}, {{"D", {dim::inches}}, {"TW", {dim::inches}}, {"B", {dim::inches}}, {"TF", {dim::inches}}}});
  }

  // A standard prestressed pile is named by its width, and each units
  // option has its own table: the metric options name the metric piles of
  // the same row (455 mm for 18 in), which are other piles, a little smaller.
  void standard_pile(const LineValues& g) {
    static const std::map<int, int> metric_width{{12, 305}, {14, 355}, {18, 455}, {20, 510}, {24, 610}, {30, 760}};
    const std::string& l = lines_.at(i_);
    const auto w = metric_width.find(nearest(g.first("W", 0.0)));
    if (w == metric_width.end() || g.has("D") || g.has("V"))
      throw std::invalid_argument("standard pile not known: " + l);
    if (option_ != 1 && option_ != 2) {
      take({{}, {{"W", {dim::inches}}, {"N", {dim::none}}, {"P", {dim::ksi}}}});
      return;
    }
    const double width = option_ == 1 ? w->second / 1000.0 : w->second;
    std::string named = l;
    for (const auto& x : g.values)
      if (x.key == "W") named.replace(x.begin, x.end - x.begin, format_value(width));
    ++i_;
    out_.push_back(convert_line(named, {{}, {{"W", {dim::none}}, {"N", {dim::none}}, {"P", {dim::ksi}}}}, option_));
  }

  const std::vector<std::string>& lines_;
  std::size_t& i_;
  int option_;
  int iflex_;
  std::vector<std::string>& out_;
};

const std::set<std::string> kSections{"PROBLEM", "PRINT", "CONTROL", "COMBINATION", "PILE",   "SOIL",   "STRUCT",
                                      "CAP",     "LOAD",  "MISSING", "REMOVE",      "COLUMN", "SPRINGS"};

std::string first_word(const std::string& l) {
  std::string word;
  for (char c : l) {
    if (!std::isalnum(static_cast<unsigned char>(c))) break;
    word += c;
  }
  return word;
}

bool is_section_header(const std::string& l) {
  if (l.empty() || !std::isupper(static_cast<unsigned char>(l[0]))) return false;
  if (!kSections.count(first_word(l))) throw std::invalid_argument("input section not known: " + l);
  return true;
}

// The engine's reader skips a line with C in its first column wherever it
// reads a line of values; the section headers it finds by name, and the two
// title lines it takes as text.
bool is_comment(const std::string& l) {
  return !l.empty() && (l[0] == 'C' || l[0] == 'c') && !kSections.count(first_word(l));
}

}  // namespace

ConvertedInput convert_input(const std::string& text, int option) {
  // The comments pass unchanged in their places; the sections below walk the
  // other lines, each giving one line of `out`.
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> comments_before(1);
  int title_lines = 0;
  for (const std::string& l : lines_of(text)) {
    if (title_lines == 0 && is_comment(l)) {
      comments_before.back().push_back(l);
      continue;
    }
    title_lines = first_word(l) == "PROBLEM" ? 2 : std::max(0, title_lines - 1);
    lines.push_back(l);
    comments_before.emplace_back();
  }
  std::vector<std::string> out;
  ConvertedInput result;
  int iflex = 0;
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string header = lines[i];
    if (!is_section_header(header)) throw std::invalid_argument("a line outside any section: " + header);
    out.push_back(header);
    ++i;
    const std::string name = header.substr(0, header.find_first_of(" \t"));
    // The section's lines, up to the next header.
    std::size_t end = i;
    if (name == "PROBLEM") {
      end = std::min(lines.size(), i + 2);  // the two title lines are text
      while (end < lines.size() && !(std::isupper(static_cast<unsigned char>(lines[end][0])))) ++end;
      for (; i < end; ++i) out.push_back(lines[i]);
      continue;
    }
    while (end < lines.size() && !is_section_header(lines[end])) ++end;
    const auto plain = [&](const LineLayout& layout, const std::set<std::string>& words = {}) {
      for (; i < end; ++i) out.push_back(convert_line(lines[i], layout, option, words));
    };
    if (name == "PRINT" || name == "MISSING" || name == "REMOVE" || name == "COMBINATION") {
      plain({{dim::none}, {{"*", {dim::none}}}});
    } else if (name == "CONTROL") {
      std::string first = lines.at(i++);
      const auto u = first.find("U=");
      if (u == std::string::npos || split_line(first).first("U", -1) != 0.0)
        throw std::invalid_argument("the input is not in kips and inches: " + first);
      first.replace(u + 2, 1, std::to_string(option));
      out.push_back(first);
      const LineValues second = split_line(lines.at(i));
      out.push_back(convert_line(
          lines.at(i++),
          {{dim::none}, {{"S", {dim::none}}, {"T", {dim::none, dim::force_per_length}}, {"P", {dim::none}}}}, option));
      out.push_back(convert_line(lines.at(i++), {{}, {{"I", {dim::none}}, {"T", {dim::force}}}}, option));
      iflex = nearest(second.first("S", 0));
      result.soil_components = (iflex == -1 || iflex == -2) ? 3 : (iflex == 2 || iflex <= -4) ? 0 : 4;
      if (i != end) throw std::invalid_argument("CONTROL has more than three lines");
    } else if (name == "PILE") {
      PileSection(lines, i, option, iflex, out).convert();
      if (i != end) throw std::invalid_argument("PILE line not known: " + lines[i]);
    } else if (name == "SOIL") {
      const LineValues head = split_line(lines.at(i));
      out.push_back(
          convert_line(lines.at(i++), {{}, {{"L", {dim::none}}, {"C", {dim::none}}, {"S", {dim::none}}}}, option));
      for (int layer = 0; layer < nearest(head.first("L", 0)); ++layer) {
        const LineValues top = split_line(lines.at(i));
        const auto v = top.of("");
        if (v.size() < 13) throw std::invalid_argument("short layer line: " + lines.at(i));
        const Dims columns = layer_columns(nearest(v[10]));
        out.push_back(convert_line(
            lines.at(i++),
            {columns,
             {{"E", {dim::feet}}, {"B", {dim::feet}}, {"T", {dim::feet}}, {"X", {dim::none}}, {"Y", {dim::none}}}},
            option));
        out.push_back(convert_line(lines.at(i++), {Dims(columns.begin(), columns.begin() + 9), {}}, option));
        // User curves: displacements at the top, resistances at the top, then
        // the same at the bottom. p-y: p in pounds per inch in the mixed
        // option; t-z and torsion: resistances in pounds per square foot.
        const auto curve = [&](Dimension x, Dimension y) {
          for (int k = 0; k < 4; ++k) out.push_back(convert_line(lines.at(i++), {{k % 2 == 0 ? x : y}, {}}, option));
        };
        if (nearest(v[10]) == 7) curve(dim::feet, dim::lb_per_in);
        if (nearest(v[11]) == 5) curve(dim::feet, dim::psf);
        if (nearest(v[12]) == 2) curve(dim::none, dim::psf);  // a twist in radians in every option
      }
      const auto tip = split_line(lines.at(i)).of("");
      if (tip.size() < 4) throw std::invalid_argument("short tip line: " + lines.at(i));
      if (nearest(tip[3]) == 5) throw std::invalid_argument("tip curves not known");
      out.push_back(convert_line(lines.at(i++), {tip_columns(nearest(tip[3])), {}}, option));
      if (head.first("S", 0) > 0) throw std::invalid_argument("SPT soundings not known");
      if (i != end) throw std::invalid_argument("SOIL line not known: " + lines[i]);
    } else if (name == "STRUCT") {
      const LineValues s = split_line(lines.at(i));
      out.push_back(convert_line(lines.at(i++),
                                 {{},
                                  {{"N", {dim::none}},
                                   {"C", {dim::none}},
                                   {"B", {dim::none}},
                                   {"O", {dim::feet}},
                                   {"S", {dim::feet}},
                                   {"H", {dim::feet}},
                                   {"W", {dim::feet}},
                                   {"T", {dim::none}},
                                   {"A", {dim::none}}}},
                                 option));
      if (s.has("J") || s.has("P") || s.has("V"))
        throw std::invalid_argument("structure options not known: " + lines[i - 1]);
      plain({{},
             {{"A", {dim::area}}, {"J", {dim::inertia}}, {"I", {dim::inertia}}, {"E", {dim::ksi}}, {"G", {dim::ksi}}}});
    } else if (name == "CAP") {
      out.push_back(convert_line(
          lines.at(i++),
          {{}, {{"E", {dim::ksi}}, {"U", {dim::none}}, {"G", {dim::ksi}}, {"T", {dim::feet}}, {"R", {dim::none}}}},
          option));
      plain({{dim::none}, {{"T", {dim::feet}}}});
    } else if (name == "SPRINGS") {
      // The count, then per spring its joint and six stiffnesses as the
      // COLUMN section's end springs; A= (one value for all six) has no
      // single dimension.
      plain({{dim::none},
             {{"S",
               {dim::force_per_length, dim::force_per_length, dim::force_per_length, dim::kip_ft, dim::kip_ft,
                dim::kip_ft}}}});
    } else if (name == "LOAD") {
      plain(kLoadLine, kLoadWords);
    } else if (name == "COLUMN") {
      // End springs: translations in force per length, rotations in moment
      // per radian (kip-feet in the mixed option).
      for (int k = 0; k < 2; ++k)
        out.push_back(convert_line(lines.at(i++),
                                   {{},
                                    {{"S",
                                      {dim::force_per_length, dim::force_per_length, dim::force_per_length, dim::kip_ft,
                                       dim::kip_ft, dim::kip_ft}}}},
                                   option));
      plain(kLoadLine, kLoadWords);
    }
    if (i != end) throw std::invalid_argument(name + " line not known: " + lines[i]);
  }
  if (out.size() != lines.size()) throw std::logic_error("the converted lines do not match the input's");
  for (std::size_t k = 0; k <= out.size(); ++k) {
    for (const std::string& c : comments_before[k]) result.text += c + "\n";
    if (k < out.size()) result.text += out[k] + "\n";
  }
  return result;
}

}  // namespace zandor::testing
