#pragma once
// The manual's tables as text that wraps, for the window's HTML viewer.
//
// The viewer lays a table out as wide as the page and then sets it in by
// its left margin, so the right-hand column of any table whose text fills a
// line is drawn past the window's edge; nothing scrolls to it, and text that
// does not fit is cut at every window size and font size. Written as a
// definition list, each row wraps like a paragraph:
//
//   <table><tr><th>Key</th><th>Meaning</th><th>Default</th></tr>
//          <tr><td>N=</td><td>nodes per pile</td><td>17</td></tr></table>
//
// becomes
//
//   <dl><dt>N=</dt><dd><i>Meaning</i>: nodes per pile<br><i>Default</i>: 17</dd></dl>
//
// A row's first cell is its term; the other cells follow under their
// columns' headings (the cells of a heading row, all <th>). A first cell
// spanning several rows (rowspan) is the term of them all, written once.
// Cells spanning columns (colspan) take the heading of their first column;
// empty cells are left out. Text outside tables is kept as it is.
#include <string>
#include <string_view>

namespace zandor::platform {

std::string help_tables_as_lists(std::string_view html);

}  // namespace zandor::platform
