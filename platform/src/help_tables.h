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
#include <vector>

namespace zandor::platform {

std::string help_tables_as_lists(std::string_view html);

// A page for the help window, cut at its preformatted blocks. The viewer
// lays a whole page out as wide as its widest preformatted line, so one
// example wider than the window would push every paragraph past the edge;
// shown as parts of their own, the text wraps at the window's width and only
// a block too wide for it scrolls sideways. Parts holding nothing but blanks
// are left out. Every link becomes "zandor-link:" followed by its target
// with '#' written as '|' ("zandor-link:input_units.html",
// "zandor-link:|SOIL"): the viewer hands such a name to the window whole,
// anchor included, and the window finds the page and the place.
// The text with the punctuation that follows a link, a code word or an
// emphasis ("</a>,", "</code>)") moved inside it, and an opening bracket
// before one ("(<code>") moved in after its tag, so that the viewer, which
// may break a line at any tag, keeps a word and its punctuation on one line.
// Text parts of help_page_parts are given this form.
std::string punctuation_joined(std::string_view html);

struct HelpPart {
  std::string html;
  bool preformatted = false;
};
std::vector<HelpPart> help_page_parts(std::string_view html);

}  // namespace zandor::platform
