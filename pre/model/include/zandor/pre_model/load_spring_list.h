#pragma once
// The nodal loads of every load case and the nodal springs, in one sparse
// list of entries of six components each. Keys: a load case (1, 2, ...),
// spring_key for a spring, 0 for a free slot (and -2, the loads editor's, for
// an entry of a deleted case).
//
// Slots count from 0 in the order they were first taken. No (key, node) pair
// occurs twice; an all-zero entry is never created; freed slots keep their
// place and are reused before the list grows, so the entry count is the
// number of slots taken since the list was last cleared.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "zandor/pre_model/model_table.h"

namespace zandor::pre_model {

class Notices;
struct ModelControl;

inline constexpr std::int32_t spring_key = -1;

using SixValues = std::array<float, 6>;

struct LoadSpringEntry {
  std::int32_t key = 0;
  std::int32_t node = 0;  // 0 in a free slot
  // Forces in X, Y, Z and moments about X, Y, Z for a load; translational
  // and rotational stiffnesses in the same order for a spring.
  SixValues values{};
  // The place (x, y, z) and class of the node when the generation last
  // recorded them (reattach.h); they count only while `recorded`. A changed
  // entry is recorded afresh at the next generation.
  bool recorded = false;
  std::array<float, 3> place{};
  std::int32_t node_class = 0;
  // The values as a file gave them (summed as the engine sums a node's
  // lines), in full where 4 bytes would round them: two loads that share a
  // 4-byte float stay two loads. They count only while `in_full_given` and
  // for a component whose 4 bytes are still those it read, `in_full_read`
  // (summed or converted in 4 bytes, they may lie beside the value's own).
  bool in_full_given = false;
  std::array<double, 6> in_full{};
  SixValues in_full_read{};

  friend bool operator==(const LoadSpringEntry&, const LoadSpringEntry&) = default;
};

struct LoadSpringList {
  std::vector<LoadSpringEntry> entries;  // the slots taken, free ones too
  std::int32_t capacity = 0;             // slots the list may take

  std::int32_t count() const { return static_cast<std::int32_t>(entries.size()); }
};

// How a put combines with an entry already there.
enum class PutMode {
  overwrite,  // the new values replace the old; six zeros free the entry
  add,        // the new values are added to the old
};

// Empties the list: no slots taken.
void clear_load_list(LoadSpringList& list);

// The slot of (key, node), none when there is none; (0, 0) finds the first
// free slot.
std::optional<std::size_t> find_load_entry(const LoadSpringList& list, std::int32_t key, std::int32_t node);

// Stores the load of (case, node) by the mode. A changed entry must have its
// place recorded afresh. A new entry takes the first free slot, else a new
// one; a full list shows "Not enough memory" / "Additional Loads/Springs
// ignored" and stores nothing.
// `in_full`: the values as the file gave them, where it gave them.
void put_node_load(LoadSpringList& list, std::int32_t load_case, std::int32_t node, const SixValues& values,
                   PutMode mode, Notices& notices, const std::array<double, 6>* in_full = nullptr);
// A component of an entry as the file gave it, in full, while the entry
// still holds the 4 bytes it read for it; none otherwise.
std::optional<double> given_in_full(const LoadSpringEntry& e, std::size_t component);
// The six components, zeros when there is no entry.
SixValues get_node_load(const LoadSpringList& list, std::int32_t load_case, std::int32_t node);
// Frees the entry; the count stays.
void delete_node_load(LoadSpringList& list, std::int32_t load_case, std::int32_t node);

std::optional<std::size_t> find_spring_entry(const LoadSpringList& list, std::int32_t node);
void put_node_spring(LoadSpringList& list, std::int32_t node, const SixValues& values, PutMode mode,
                     Notices& notices, const std::array<double, 6>* in_full = nullptr);
SixValues get_node_spring(const LoadSpringList& list, std::int32_t node);
void delete_node_spring(LoadSpringList& list, std::int32_t node);

// The spring entries on nodes 1 to highest_node.
std::int32_t count_springs(const LoadSpringList& list, std::int32_t highest_node);
// The highest key among the entries, at least 0.
std::int32_t max_load_case(const LoadSpringList& list);

// Fills the per-node load table (MAXNOD x 6) with the loads of one case for
// the model view, after raising the model's number of load cases to the
// highest case in the list. Case 0 or a case beyond the number of cases
// leaves the table all zero.
void expand_load_case(const LoadSpringList& list, ModelTable<float>& load, ModelControl& control,
                      std::int32_t load_case);

}  // namespace zandor::pre_model
