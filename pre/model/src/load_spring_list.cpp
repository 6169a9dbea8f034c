/*
 * Keeps loads and springs in one list of entries keyed by a key and a node: a load's key is its
 * load case, and a spring's key is spring_key. A deleted entry becomes a free slot with key 0 and
 * node 0, which later puts reuse before the list grows, up to its capacity. An entry can carry
 * values given in full precision next to its float values, and given_in_full returns them only
 * while the float value still matches the one they were recorded with.
 */
#include "zandor/pre_model/load_spring_list.h"

#include <algorithm>
#include <cassert>

#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_model {

void clear_load_list(LoadSpringList& list) { list.entries.clear(); }

// A linear search that returns the first match; searching for key 0 and node 0 finds a free slot.
std::optional<std::size_t> find_load_entry(const LoadSpringList& list, std::int32_t key, std::int32_t node) {
  for (std::size_t e = 0; e < list.entries.size(); ++e)
    if (list.entries[e].node == node && list.entries[e].key == key) return e;
  return std::nullopt;
}

namespace {

void free_entry(LoadSpringEntry& entry) {
  entry.key = 0;
  entry.node = 0;
}

void put_entry(LoadSpringList& list, std::int32_t key, std::int32_t node, const SixValues& values, PutMode mode,
               Notices& notices, const std::array<double, 6>* in_full = nullptr) {
  // Key 0 with node 0 is a free slot: such an entry could never be found again.
  assert(key != 0 && node != 0);
  // Repeats the assert's test so that builds without asserts still refuse a free-slot key.
  if (key == 0 || node == 0) return;
  const bool all_zero = std::all_of(values.begin(), values.end(), [](float v) { return v == 0.0f; });

  if (const auto e = find_load_entry(list, key, node)) {
    LoadSpringEntry& entry = list.entries[*e];
    // Overwriting with all zeros frees the entry, while adding zeros leaves its values as they
    // were.
    if (mode == PutMode::overwrite && all_zero) {
      free_entry(entry);
      return;
    }
    for (std::size_t r = 0; r < values.size(); ++r)
      entry.values[r] = mode == PutMode::overwrite ? values[r] : entry.values[r] + values[r];
    entry.recorded = false;
    // The full-precision values are kept when overwriting with them, or when adding to an entry
    // that already had them; any other put clears them.
    const bool adding = mode == PutMode::add && entry.in_full_given;
    entry.in_full_given = in_full != nullptr && (mode == PutMode::overwrite || adding);
    if (entry.in_full_given)
      for (std::size_t r = 0; r < values.size(); ++r) entry.in_full[r] = (adding ? entry.in_full[r] : 0.0) + (*in_full)[r];
    // Records the float values that the full-precision values match, for given_in_full.
    entry.in_full_read = entry.values;
    return;
  }
  // All-zero values never create an entry.
  if (all_zero) return;
  LoadSpringEntry fresh{key, node, values};
  if (in_full != nullptr) {
    fresh.in_full_given = true;
    fresh.in_full = *in_full;
    fresh.in_full_read = values;
  }
  // Free slots are reused before the list grows.
  if (const auto free_slot = find_load_entry(list, 0, 0)) {
    list.entries[*free_slot] = fresh;
  } else if (list.count() < list.capacity) {
    list.entries.push_back(fresh);
  } else {
    // Once the list is at capacity, the new entry is dropped with a notice.
    notices.message_box("Not enough memory", "Additional Loads/Springs ignored");
  }
}

SixValues get_entry(const LoadSpringList& list, std::int32_t key, std::int32_t node) {
  const auto e = find_load_entry(list, key, node);
  return e ? list.entries[*e].values : SixValues{};
}

void delete_entry(LoadSpringList& list, std::int32_t key, std::int32_t node) {
  if (const auto e = find_load_entry(list, key, node)) free_entry(list.entries[*e]);
}

}  // namespace

void put_node_load(LoadSpringList& list, std::int32_t load_case, std::int32_t node, const SixValues& values,
                   PutMode mode, Notices& notices, const std::array<double, 6>* in_full) {
  put_entry(list, load_case, node, values, mode, notices, in_full);
}

std::optional<double> given_in_full(const LoadSpringEntry& e, std::size_t component) {
  // For example, if a value was read as 1.5 with 1.5 in full and later edited to 2.0, the full
  // value is no longer returned.
  if (e.in_full_given && e.values[component] == e.in_full_read[component]) return e.in_full[component];
  return std::nullopt;
}

SixValues get_node_load(const LoadSpringList& list, std::int32_t load_case, std::int32_t node) {
  return get_entry(list, load_case, node);
}

void delete_node_load(LoadSpringList& list, std::int32_t load_case, std::int32_t node) {
  delete_entry(list, load_case, node);
}

std::optional<std::size_t> find_spring_entry(const LoadSpringList& list, std::int32_t node) {
  return find_load_entry(list, spring_key, node);
}

void put_node_spring(LoadSpringList& list, std::int32_t node, const SixValues& values, PutMode mode,
                     Notices& notices, const std::array<double, 6>* in_full) {
  put_entry(list, spring_key, node, values, mode, notices, in_full);
}

SixValues get_node_spring(const LoadSpringList& list, std::int32_t node) {
  return get_entry(list, spring_key, node);
}

void delete_node_spring(LoadSpringList& list, std::int32_t node) { delete_entry(list, spring_key, node); }

// Only springs on nodes from 1 to highest_node are counted.
std::int32_t count_springs(const LoadSpringList& list, std::int32_t highest_node) {
  return static_cast<std::int32_t>(std::count_if(
      list.entries.begin(), list.entries.end(),
      [&](const LoadSpringEntry& e) { return e.key == spring_key && e.node >= 1 && e.node <= highest_node; }));
}

std::int32_t max_load_case(const LoadSpringList& list) {
  std::int32_t highest = 0;
  for (const LoadSpringEntry& e : list.entries) highest = std::max(highest, e.key);
  return highest;
}

void expand_load_case(const LoadSpringList& list, ModelTable<float>& load, ModelControl& control,
                      std::int32_t load_case) {
  // The case count is raised to the highest key found in the list.
  control.load_cases = std::max(control.load_cases, max_load_case(list));
  // The table is cleared first, so a case outside the range leaves it all zero.
  std::fill(load.data.begin(), load.data.end(), 0.0f);
  if (load_case <= 0 || load_case > control.load_cases) return;
  for (const LoadSpringEntry& e : list.entries) {
    // Entries on nodes beyond the table's rows are skipped; node n fills row n - 1.
    if (e.key != load_case || e.node < 1 || e.node > load.rows) continue;
    for (std::size_t r = 0; r < e.values.size(); ++r) load(e.node - 1, static_cast<std::int64_t>(r)) = e.values[r];
  }
}

}  // namespace zandor::pre_model
