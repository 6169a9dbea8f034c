#pragma once
// The nodal loads of every load case and the nodal springs, in one sparse
// list of entries of six components each. Keys: a load case (1, 2, ...),
// -1 for a spring, 0 for a free slot, -2 for an entry of a deleted case.
//
// Values (LDSPRT, 9 x capacity, one column per entry): rows 0-5 the six
// components (forces and moments, or stiffnesses), rows 6-8 x, y, z of the
// node when last recorded (-555.0 in rows 6 and 7: not recorded). Keys
// (LDSPRI, capacity x 3): column 0 the key, 1 the node, 2 its node class.
// Entries are numbered from 1, as the node numbers are; 0 means none.
//
// No (key, node) pair occurs twice; an all-zero entry is never created;
// freed slots keep their place and are reused before the list grows, so the
// entry count is the highest entry used since the list was last cleared.
#include <array>
#include <cstdint>
#include <span>

#include "zandor/pre_model/model_table.h"

namespace zandor::pre_model {

class Notices;
struct ModelControl;

inline constexpr float coordinates_not_recorded = -555.0f;
inline constexpr std::int32_t spring_key = -1;

struct LoadSpringList {
  ModelTable<float> values;       // LDSPRT
  ModelTable<std::int32_t> keys;  // LDSPRI
  std::int32_t count = 0;
  std::int32_t capacity = 0;

  std::int32_t& key(std::int32_t entry) { return keys(entry - 1, 0); }
  std::int32_t& node(std::int32_t entry) { return keys(entry - 1, 1); }
  std::int32_t& node_class(std::int32_t entry) { return keys(entry - 1, 2); }
  float& value(std::int32_t entry, int row) { return values(row, entry - 1); }
  std::int32_t key(std::int32_t entry) const { return keys(entry - 1, 0); }
  std::int32_t node(std::int32_t entry) const { return keys(entry - 1, 1); }
  std::int32_t node_class(std::int32_t entry) const { return keys(entry - 1, 2); }
  float value(std::int32_t entry, int row) const { return values(row, entry - 1); }
};

using SixValues = std::array<float, 6>;

// Empties the list: key and node 0 in every slot, count 0.
void clear_load_list(LoadSpringList& list);

// The entry of (key, node), 0 when there is none.
std::int32_t find_load_entry(const LoadSpringList& list, std::int32_t key, std::int32_t node);

// Stores the load of (case, node). Mode 'O' or 'o' overwrites (an all-zero
// load then frees the entry); any other letter adds to what is there. A
// changed entry must have its coordinates recorded afresh. A new entry takes
// the first free slot, else the next place; a full list shows "Not enough
// memory" / "Additional Loads/Springs ignored" and stores nothing.
void put_node_load(LoadSpringList& list, std::int32_t load_case, std::int32_t node, const SixValues& values,
                   char mode, Notices& notices);
// The six components, zeros when there is no entry.
SixValues get_node_load(const LoadSpringList& list, std::int32_t load_case, std::int32_t node);
// Frees the entry; the count stays.
void delete_node_load(LoadSpringList& list, std::int32_t load_case, std::int32_t node);

std::int32_t find_spring_entry(const LoadSpringList& list, std::int32_t node);
void put_node_spring(LoadSpringList& list, std::int32_t node, const SixValues& values, char mode,
                     Notices& notices);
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
