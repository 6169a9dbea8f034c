#include <algorithm>
#include <cmath>
#include <string>

#include "zandor/deck/line_ranges.h"
#include "zandor/deck/structure_domains.h"
#include "zandor/pre_model/input_reader.h"
#include "mixed_units.h"

namespace zandor::pre_model {

std::vector<int> load_line_cases(const LoadLineValues& line) { return deck::load_line_cases(line.listed, line.range); }

bool put_load_line(const LoadLineValues& line, std::string_view section, bool mixed, PreModel& m, Notices& notices,
                   PutMode mode) {
  const std::array<int, 3>& nodes = line.nodes;
  // Past the most nodes a model holds, past the model's too: the run's stop.
  if (const auto stop = deck::load_node_past_stop(nodes, m.limits.maxnod)) refuse_read(section, *stop);
  check_read_bound(section, "load node", nodes[0], 1, m.limits.maxnod);
  const std::vector<int> cases = load_line_cases(line);
  // The engine stops on a case it has no column for: such a line is
  // dropped and counted for the warning.
  if (std::any_of(cases.begin(), cases.end(), [&](int c) { return c < 1 || c > m.control.load_cases; })) return false;
  SixValues f = line.forces;
  for (int k = 3; k < 6; ++k) f[static_cast<std::size_t>(k)] *= mixed ? mixed_form::feet : 1.0f;
  std::optional<std::array<double, 6>> in_full = line.forces_in_full;
  if (in_full && mixed)
    for (std::size_t k = 3; k < 6; ++k) (*in_full)[k] *= static_cast<double>(mixed_form::feet);
  const deck::LineRange range = deck::line_range(nodes);
  check_read_bound(section, "load node", range.last, 1, m.limits.maxnod);
  for (int c : cases)
    for (long long k = 0; k < range.count(); ++k) {
      const std::int32_t node = range.at(k);
      // A full list would refuse every further entry with a box of its own.
      if (!find_load_entry(m.load_list, c, node) && m.load_list.count() >= m.load_list.capacity)
        fail_read("LOAD: more loads than the list holds (" + std::to_string(m.load_list.capacity) + ")",
                  "Nothing was retrieved");
      put_node_load(m.load_list, c, node, f, mode, notices, in_full ? &*in_full : nullptr);
    }
  return true;
}

}  // namespace zandor::pre_model
