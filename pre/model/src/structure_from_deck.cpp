#include "zandor/pre_model/structure_from_deck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "zandor/pre_model/input_reader.h"
#include "zandor/pre_model/load_spring_list.h"

namespace zandor::pre_model {

namespace {

// The first `n` values of an integer list, 0 past those held.
template <std::size_t n>
std::array<int, n> ints(const deck::Key<std::vector<int>>& key) {
  std::array<int, n> out{};
  if (key.value)
    for (std::size_t k = 0; k < std::min(n, key.value->size()); ++k) out[k] = (*key.value)[k];
  return out;
}

// Six values as the model's 4 bytes, 0 past those the card gave; rotational
// ones (the last three) per foot in the mixed form.
SixValues six(const deck::Key<std::vector<double>>& key, bool mixed) {
  SixValues out{};
  if (key.value)
    for (std::size_t k = 0; k < std::min(out.size(), key.value->size()); ++k) out[k] = static_cast<float>((*key.value)[k]);
  if (mixed)
    for (std::size_t k = 3; k < 6; ++k) out[k] *= 12.0f;
  return out;
}

constexpr std::string_view springs_section = "SPRINGS";
constexpr std::string_view load_section = "LOAD";

}  // namespace

void take_springs(const std::optional<deck::SpringSection>& spring, bool mixed, PreModel& m, Notices& notices) {
  clear_load_list(m.load_list);
  m.counts.springs = 0;
  if (!spring) return;
  if (spring->card.at_end) fail_read("The input file ends inside the SPRINGS section");
  const int count = ints<1>(spring->counts)[0];
  check_read_bound(springs_section, "number of springs", count, 0, m.limits.maxnod);
  m.counts.springs = count;
  int taken = 0;
  for (const deck::SpringLine& line : spring->springs) {
    const int node = ints<1>(line.head)[0];
    if (node <= 0) return;
    check_read_bound(springs_section, "spring node", node, 1, m.limits.maxnod);
    // Compared as the model holds it: a stiffness that rounds to 0 in 4
    // bytes gives no springs of its own.
    const auto all = static_cast<float>(line.a.value_or(0.0));
    SixValues s;
    if (all != 0.0f)
      s.fill(all);
    else
      s = six(line.s, mixed);
    put_node_spring(m.load_list, node, s, PutMode::add, notices);
    ++taken;
  }
  if (taken >= count && spring->first_after_count > 0)
    notices.message_box("More springs specified than the number", "under SPRING header - extra skipped");
}

void take_loads(std::span<const deck::LoadLine> lines, bool mixed, PreModel& m, Notices& notices, int& dropped) {
  for (const deck::LoadLine& line : lines) {
    const std::array<int, 3> nodes = ints<3>(line.nodes);
    if (nodes[0] == 0) return;
    check_read_bound(load_section, "load node", nodes[0], 1, m.limits.maxnod);
    const std::array<int, 3> range = ints<3>(line.l);
    const std::array<int, 40> listed = ints<40>(line.c);
    std::vector<int> cases;
    if (listed[0] > 0) {
      for (int c : listed) {
        if (c == 0) break;
        cases.push_back(c);
      }
    } else {
      const int first = std::max(range[0], 1);
      const int last = range[1] < 1 ? first : range[1];
      const int step = std::max(range[2], 1);
      for (long long c = first; c <= last; c += step) cases.push_back(static_cast<int>(c));
    }
    // The engine stops on a case it has no column for: such a line is
    // dropped and counted for the warning.
    if (std::any_of(cases.begin(), cases.end(), [&](int c) { return c < 1 || c > m.control.load_cases; })) {
      ++dropped;
      continue;
    }
    const SixValues f = six(line.f, mixed);
    const int last = nodes[1] < 1 ? nodes[0] : nodes[1];
    check_read_bound(load_section, "load node", last, 1, m.limits.maxnod);
    const int step = std::max(nodes[2], 1);
    for (int c : cases)
      for (long long n = nodes[0]; n <= last; n += step) {
        const auto node = static_cast<std::int32_t>(n);
        // A full list would refuse every further entry with a box of its own.
        if (!find_load_entry(m.load_list, c, node) && m.load_list.count() >= m.load_list.capacity)
          fail_read("LOAD: more loads than the list holds (" + std::to_string(m.load_list.capacity) + ")",
                    "Nothing was retrieved");
        put_node_load(m.load_list, c, node, f, PutMode::add, notices);
      }
  }
}

}  // namespace zandor::pre_model
