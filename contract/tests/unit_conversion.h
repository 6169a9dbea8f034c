#pragma once
// An input file given in kips and inches rewritten in another units option,
// every value converted by the exact factor of its dimension, and the factor
// that takes a kip-inch result value to the same value in that option.
//
// A value's dimension is force^f length^l; the metric options take exact
// factors (1 kip = 4.4482216152605 kN, 1 in = 0.0254 m). The mixed English
// option mixes units value by value: lengths of the model's layout in feet,
// section dimensions in inches, soil strengths in pounds per square foot, and
// so on. A Dimension carries that value's own factor beside f and l.
//
// The converter knows the layout of the sections the shipped examples and
// verification models use; a line or key it does not know throws, so that a
// new model that needs more tells so rather than being passed through
// unconverted. Comment lines pass unchanged, in their places.
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zandor::testing {

struct Dimension {
  int force = 0;
  int length = 0;
  double mixed = 1.0;  // a kip-inch value times this is the value in the mixed English option
};

namespace dim {
inline constexpr Dimension none{0, 0, 1.0};
inline constexpr Dimension force{1, 0, 1.0};
inline constexpr Dimension inches{0, 1, 1.0};
inline constexpr Dimension feet{0, 1, 1.0 / 12.0};
inline constexpr Dimension area{0, 2, 1.0};
inline constexpr Dimension inertia{0, 4, 1.0};
inline constexpr Dimension ksi{1, -2, 1.0};
inline constexpr Dimension psf{1, -2, 144000.0};
inline constexpr Dimension ksf{1, -2, 144.0};
inline constexpr Dimension pcf{1, -3, 1728000.0};
inline constexpr Dimension lb_per_in3{1, -3, 1000.0};
inline constexpr Dimension lb_per_in{1, -1, 1000.0};
inline constexpr Dimension force_per_length{1, -1, 1.0};
inline constexpr Dimension kip_in{1, 1, 1.0};
inline constexpr Dimension kip_ft{1, 1, 1.0 / 12.0};
}  // namespace dim

inline constexpr double kn_per_kip = 4.4482216152605;
inline constexpr double metres_per_inch = 0.0254;

// A value of `d` in kips and inches times this is the value in `option`.
inline double unit_factor(const Dimension& d, int option) {
  switch (option) {
    case 0:
      return 1.0;
    case 1:
      return std::pow(kn_per_kip, d.force) * std::pow(metres_per_inch, d.length);
    case 2:
      return std::pow(kn_per_kip, d.force) * std::pow(1000.0 * metres_per_inch, d.length);
    case 3:
      return d.mixed;
  }
  throw std::invalid_argument("units option " + std::to_string(option));
}

// The dimensions of one input line: its positional values (the last entry
// serves the rest) and the values of each key (likewise); a key "*" serves
// every key not named.
struct LineLayout {
  std::vector<Dimension> positional;
  std::map<std::string, std::vector<Dimension>> keys;
};

// The values of one input line as written: the positional values, then each
// key with its values, each value with its place in the text.
struct LineValues {
  struct Value {
    std::string key;  // empty for a positional value
    int index = 0;    // within its key
    double value = 0.0;
    std::size_t begin = 0, end = 0;
  };
  std::vector<Value> values;
  std::size_t text_end = 0;  // a ':' ends the values; the rest is a comment

  std::vector<double> of(const std::string& key) const {
    std::vector<double> v;
    for (const Value& x : values)
      if (x.key == key) v.push_back(x.value);
    return v;
  }
  bool has(const std::string& key) const {
    for (const Value& x : values)
      if (x.key == key) return true;
    return false;
  }
  double first(const std::string& key, double absent) const {
    const auto v = of(key);
    return v.empty() ? absent : v.front();
  }
};

// The values of a key in `words` are names, not numbers (a load's type
// code); they are not among the values.
inline LineValues split_line(const std::string& line, const std::set<std::string>& words = {}) {
  LineValues out;
  out.text_end = std::min(line.find(':'), line.size());
  std::string key;
  int index = 0;
  std::size_t i = 0;
  const auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
  while (i < out.text_end) {
    if (separator(line[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < out.text_end && !separator(line[j]) && line[j] != '=') ++j;
    if (j < out.text_end && line[j] == '=') {
      key = line.substr(i, j - i);
      index = 0;
      i = j + 1;
      continue;
    }
    const std::string token = line.substr(i, j - i);
    if (words.count(key) != 0) {
      i = j;
      continue;
    }
    char* stop = nullptr;
    const double v = std::strtod(token.c_str(), &stop);
    if (stop != token.c_str() + token.size()) throw std::invalid_argument("not a number: '" + token + "' in: " + line);
    out.values.push_back({key, index++, v, i, j});
    i = j;
  }
  return out;
}

// Nine digits: far within the comparison's tolerance, and short enough that
// most lines stay within the reader's 80 columns.
inline std::string format_value(double v) {
  std::ostringstream s;
  s.precision(9);
  s << v;
  return s.str();
}

// A value at or above this stands for a rigid support or tip in every units
// option (the engine caps tip stiffnesses there).
inline constexpr double rigid = 1.0E19;

// The reader takes 80 columns of a line; a longer card goes on over lines
// ended by a backslash, which the next line's text replaces.
inline std::string continued(std::string line) {
  constexpr std::size_t columns = 80;
  std::string out;
  while (line.size() > columns) {
    const std::size_t cut = line.find_last_of(" ,", columns - 2);
    if (cut == std::string::npos || cut == 0) throw std::invalid_argument("no place to break: " + line);
    out += line.substr(0, cut + 1) + "\\\n";
    line = " " + line.substr(cut + 1);
  }
  return out + line;
}

inline std::string convert_line(const std::string& line, const LineLayout& layout, int option,
                                const std::set<std::string>& words = {}) {
  const LineValues v = split_line(line, words);
  std::string out;
  std::size_t at = 0;
  for (const auto& x : v.values) {
    const std::vector<Dimension>* dims = &layout.positional;
    if (!x.key.empty()) {
      auto k = layout.keys.find(x.key);
      if (k == layout.keys.end()) k = layout.keys.find("*");
      if (k == layout.keys.end()) throw std::invalid_argument("key " + x.key + "= not known in: " + line);
      dims = &k->second;
    }
    if (dims->empty()) throw std::invalid_argument("positional values not known in: " + line);
    const Dimension& d = (*dims)[std::min<std::size_t>(static_cast<std::size_t>(x.index), dims->size() - 1)];
    out += line.substr(at, x.begin - at);
    const double factor = unit_factor(d, option);
    out += std::abs(x.value) >= rigid || factor == 1.0 ? line.substr(x.begin, x.end - x.begin)
                                                       : format_value(x.value * factor);
    at = x.end;
  }
  return continued(out + line.substr(at));
}

// A whole input file in kips and inches (U=0) rewritten in `option`. The
// soil interaction mode read on the way tells which result files the run has.
struct ConvertedInput {
  std::string text;
  int soil_components = 4;  // per soil node in the SOI records, 0: no soil records
};

ConvertedInput convert_input(const std::string& text, int option);

}  // namespace zandor::testing
