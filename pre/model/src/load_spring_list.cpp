#include "zandor/pre_model/load_spring_list.h"

#include <algorithm>
#include <cassert>

#include "zandor/pre_model/model_data.h"
#include "zandor/pre_model/notices.h"

namespace zandor::pre_model {

void clear_load_list(LoadSpringList& list) {
  for (std::int32_t e = 1; e <= list.capacity; ++e) {
    list.key(e) = 0;
    list.node(e) = 0;
  }
  list.count = 0;
}

std::int32_t find_load_entry(const LoadSpringList& list, std::int32_t key, std::int32_t node) {
  for (std::int32_t e = 1; e <= list.count; ++e)
    if (list.node(e) == node && list.key(e) == key) return e;
  return 0;
}

namespace {

void fill_entry(LoadSpringList& list, std::int32_t e, std::int32_t key, std::int32_t node,
                const SixValues& values) {
  for (int r = 0; r < 6; ++r) list.value(e, r) = values[static_cast<std::size_t>(r)];
  list.value(e, 6) = coordinates_not_recorded;
  list.value(e, 7) = coordinates_not_recorded;
  list.key(e) = key;
  list.node(e) = node;
}

void put_entry(LoadSpringList& list, std::int32_t key, std::int32_t node, const SixValues& values, char mode,
               Notices& notices) {
  // Key 0 with node 0 is a free slot: such an entry could never be found again.
  assert(key != 0 && node != 0);
  if (key == 0 || node == 0) return;
  const bool all_zero = std::all_of(values.begin(), values.end(), [](float v) { return v == 0.0f; });
  const bool overwrite = mode == 'O' || mode == 'o';

  if (const std::int32_t e = find_load_entry(list, key, node); e != 0) {
    if (overwrite && all_zero) {
      list.key(e) = 0;
      list.node(e) = 0;
      return;
    }
    for (int r = 0; r < 6; ++r)
      list.value(e, r) = overwrite ? values[static_cast<std::size_t>(r)]
                                   : list.value(e, r) + values[static_cast<std::size_t>(r)];
    // The generation records the coordinates afresh; z is kept.
    list.value(e, 6) = coordinates_not_recorded;
    list.value(e, 7) = coordinates_not_recorded;
    return;
  }
  if (all_zero) return;
  if (const std::int32_t free_slot = find_load_entry(list, 0, 0); free_slot != 0) {
    fill_entry(list, free_slot, key, node, values);
  } else if (list.count < list.capacity) {
    ++list.count;
    fill_entry(list, list.count, key, node, values);
  } else {
    notices.message_box("Not enough memory", "Additional Loads/Springs ignored");
  }
}

SixValues get_entry(const LoadSpringList& list, std::int32_t key, std::int32_t node) {
  SixValues out{};
  if (const std::int32_t e = find_load_entry(list, key, node); e != 0)
    for (int r = 0; r < 6; ++r) out[static_cast<std::size_t>(r)] = list.value(e, r);
  return out;
}

void delete_entry(LoadSpringList& list, std::int32_t key, std::int32_t node) {
  if (const std::int32_t e = find_load_entry(list, key, node); e != 0) {
    list.key(e) = 0;
    list.node(e) = 0;
  }
}

}  // namespace

void put_node_load(LoadSpringList& list, std::int32_t load_case, std::int32_t node, const SixValues& values,
                   char mode, Notices& notices) {
  put_entry(list, load_case, node, values, mode, notices);
}

SixValues get_node_load(const LoadSpringList& list, std::int32_t load_case, std::int32_t node) {
  return get_entry(list, load_case, node);
}

void delete_node_load(LoadSpringList& list, std::int32_t load_case, std::int32_t node) {
  delete_entry(list, load_case, node);
}

std::int32_t find_spring_entry(const LoadSpringList& list, std::int32_t node) {
  return find_load_entry(list, spring_key, node);
}

void put_node_spring(LoadSpringList& list, std::int32_t node, const SixValues& values, char mode,
                     Notices& notices) {
  put_entry(list, spring_key, node, values, mode, notices);
}

SixValues get_node_spring(const LoadSpringList& list, std::int32_t node) {
  return get_entry(list, spring_key, node);
}

void delete_node_spring(LoadSpringList& list, std::int32_t node) { delete_entry(list, spring_key, node); }

std::int32_t count_springs(const LoadSpringList& list, std::int32_t highest_node) {
  std::int32_t n = 0;
  for (std::int32_t e = 1; e <= list.count; ++e)
    if (list.key(e) == spring_key && list.node(e) >= 1 && list.node(e) <= highest_node) ++n;
  return n;
}

std::int32_t max_load_case(const LoadSpringList& list) {
  std::int32_t highest = 0;
  for (std::int32_t e = 1; e <= list.count; ++e) highest = std::max(highest, list.key(e));
  return highest;
}

void expand_load_case(const LoadSpringList& list, ModelTable<float>& load, ModelControl& control,
                      std::int32_t load_case) {
  control.load_cases = std::max(control.load_cases, max_load_case(list));
  std::fill(load.data.begin(), load.data.end(), 0.0f);
  if (load_case <= 0 || load_case > control.load_cases) return;
  // Slots beyond the count are cleared with the list, so none can match.
  for (std::int32_t e = 1; e <= list.count; ++e) {
    const std::int32_t node = list.node(e);
    if (list.key(e) != load_case || node < 1 || node > load.rows) continue;
    for (int r = 0; r < 6; ++r) load(node - 1, r) = list.value(e, r);
  }
}

}  // namespace zandor::pre_model
