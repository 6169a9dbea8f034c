#include <algorithm>
#include <cmath>
#include <string>

#include "zandor/pre_model/input_reader.h"

namespace zandor::pre_model {

std::vector<int> load_line_cases(const LoadLineValues& line) {
  std::vector<int> cases;
  if (line.listed[0] > 0) {
    for (int c : line.listed) {
      if (c == 0) break;
      cases.push_back(c);
    }
  } else {
    const std::array<int, 3>& range = line.range;
    const int first = std::max(range[0], 1);
    const int last = range[1] < 1 ? first : range[1];
    const int step = std::max(range[2], 1);
    for (long long c = first; c <= last; c += step) cases.push_back(static_cast<int>(c));
  }
  return cases;
}

bool put_load_line(const LoadLineValues& line, std::string_view section, bool mixed, PreModel& m, Notices& notices,
                   PutMode mode) {
  const std::array<int, 3>& nodes = line.nodes;
  check_read_bound(section, "load node", nodes[0], 1, m.limits.maxnod);
  const std::vector<int> cases = load_line_cases(line);
  // The engine stops on a case it has no column for: such a line is
  // dropped and counted for the warning.
  if (std::any_of(cases.begin(), cases.end(), [&](int c) { return c < 1 || c > m.control.load_cases; })) return false;
  SixValues f = line.forces;
  for (int k = 3; k < 6; ++k) f[static_cast<std::size_t>(k)] *= mixed ? 12.0f : 1.0f;
  const int last = nodes[1] < 1 ? nodes[0] : nodes[1];
  check_read_bound(section, "load node", last, 1, m.limits.maxnod);
  const int step = std::max(nodes[2], 1);
  for (int c : cases)
    for (long long n = nodes[0]; n <= last; n += step) {
      const auto node = static_cast<std::int32_t>(n);
      // A full list would refuse every further entry with a box of its own.
      if (!find_load_entry(m.load_list, c, node) && m.load_list.count() >= m.load_list.capacity)
        fail_read("LOAD: more loads than the list holds (" + std::to_string(m.load_list.capacity) + ")",
                  "Nothing was retrieved");
      put_node_load(m.load_list, c, node, f, mode, notices);
    }
  return true;
}

}  // namespace zandor::pre_model
