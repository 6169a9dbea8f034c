#pragma once
// The one editor of the comment lines the input file carries for a part of
// the model: one line at a time with its running number among its owner's
// lines, and a row of buttons to step through, delete, replace and add.
#include <cstdint>
#include <string>

#include "zandor/pre_model/model_data.h"
#include "zandor/toolkit/menus.h"

namespace zandor::pre_editors {

// Owner kinds: 1 pile group, 3 soil, 4 structure, 5 loads each own the lines
// whose key is the kind; kind 6 owns the lines of one property set, keyed
// 200000 + n (pile segment n) or 300000 + n (structure property n).
inline constexpr int comment_kind_property_set = 6;

// The longest comment text: what an input-file line carries after its "C ".
inline constexpr int comment_text_length = 78;

// The owner key of a call.
std::int32_t comment_owner_key(int kind, std::int32_t key);

// The heading over line number n: "Comment line number " n right-aligned in
// two columns between double quotes, and " is".
std::string comment_heading(int n);

// Runs the editor until " Done  ". Deleted lines keep their place with key
// 0 and are never written again; added lines go to the end of the store.
void edit_comment_lines(toolkit::Graphics& g, pre_model::CommentLines& comments, int kind, std::int32_t key);

// Where the editor draws: its box over the plot area and the row of six
// buttons ("  Next ", "Previou", " Delete", "Replace", "  Add  ", " Done  ").
toolkit::CellRect comment_editor_box(const toolkit::Graphics& g);
toolkit::CellRect comment_button_row(const toolkit::Graphics& g);

}  // namespace zandor::pre_editors
