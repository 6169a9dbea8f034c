#include "help_tables.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <vector>

namespace zandor::platform {

namespace {

constexpr std::size_t none = std::string_view::npos;

bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The first tag "<name" (name as given, "/tr" for an end tag) at or after
// `from`, whatever the case of its letters; the name must end there (a
// blank, '>' or '/' follows), so "<t" never finds "<tr".
std::size_t find_tag(std::string_view html, std::string_view name, std::size_t from) {
  for (std::size_t at = html.find('<', from); at != none; at = html.find('<', at + 1)) {
    const std::size_t end = at + 1 + name.size();
    if (end > html.size() || !same_letters(html.substr(at + 1, name.size()), name)) continue;
    if (end == html.size() || html[end] == '>' || html[end] == '/' ||
        std::isspace(static_cast<unsigned char>(html[end])) != 0) {
      return at;
    }
  }
  return none;
}

// The first of several tags at or after `from`.
std::size_t find_any_tag(std::string_view html, std::initializer_list<std::string_view> names, std::size_t from) {
  std::size_t first = none;
  for (std::string_view n : names) first = std::min(first, find_tag(html, n, from));
  return first;
}

// The whole number of attribute `name` in a tag's text, 1 when absent or
// not a number of 1 or more.
int span_attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = 0; at + name.size() < tag.size(); ++at) {
    if (!same_letters(tag.substr(at, name.size()), name)) continue;
    std::size_t p = at + name.size();
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '=' || tag[p] == '"' || tag[p] == '\'')) ++p;
    int value = 0;
    while (p < tag.size() && std::isdigit(static_cast<unsigned char>(tag[p])) != 0 && value < 1000) {
      value = 10 * value + (tag[p] - '0');
      ++p;
    }
    return std::max(value, 1);
  }
  return 1;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
  if (text == "&nbsp;") return {};
  return text;
}

struct Cell {
  bool heading = false;  // <th>
  int rows = 1;          // rowspan
  int columns = 1;       // colspan
  std::string_view text;
};

// The cells of one row's text (what follows its <tr> up to the next row).
std::vector<Cell> row_cells(std::string_view row) {
  std::vector<Cell> cells;
  for (std::size_t at = find_any_tag(row, {"td", "th"}, 0); at != none;) {
    const std::size_t open_end = row.find('>', at);
    if (open_end == none) break;
    const std::string_view tag = row.substr(at, open_end - at);
    const std::size_t next = find_any_tag(row, {"td", "th"}, open_end + 1);
    const std::size_t close = find_any_tag(row, {"/td", "/th", "/tr"}, open_end + 1);
    const std::size_t end = std::min({next, close, row.size()});
    Cell c;
    c.heading = same_letters(tag.substr(1, 2), "th");
    c.rows = span_attribute(tag, "rowspan");
    c.columns = span_attribute(tag, "colspan");
    c.text = trimmed(row.substr(open_end + 1, end - open_end - 1));
    cells.push_back(c);
    at = next;
  }
  return cells;
}

// The body of one table (between <table ...> and </table>) as a definition list.
std::string table_as_list(std::string_view table) {
  std::vector<std::string_view> headings;  // by column
  std::vector<int> carry;                   // rows a rowspan cell still covers, by column
  std::string out = "<dl>";
  for (std::size_t at = find_tag(table, "tr", 0); at != none;) {
    const std::size_t next = find_tag(table, "tr", at + 1);
    const std::vector<Cell> cells = row_cells(table.substr(at, (next == none ? table.size() : next) - at));
    at = next;
    if (cells.empty()) continue;
    const bool heading_row = std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return c.heading; });
    if (heading_row && headings.empty()) {
      for (const Cell& c : cells) headings.insert(headings.end(), static_cast<std::size_t>(c.columns), c.text);
      continue;
    }
    // Lay the cells on the columns the rows above leave free.
    std::vector<bool> taken(carry.size());
    for (std::size_t k = 0; k < carry.size(); ++k) taken[k] = carry[k] > 0;
    std::vector<std::pair<std::size_t, const Cell*>> placed;
    std::size_t column = 0;
    for (const Cell& c : cells) {
      while (column < taken.size() && taken[column]) ++column;
      placed.emplace_back(column, &c);
      column += static_cast<std::size_t>(c.columns);
    }
    for (std::size_t k = 0; k < carry.size(); ++k)
      if (taken[k]) --carry[k];
    for (const auto& [first, c] : placed) {
      if (c->rows <= 1) continue;
      const std::size_t last = first + static_cast<std::size_t>(c->columns);
      if (carry.size() < last) carry.resize(last, 0);
      for (std::size_t k = first; k < last; ++k) carry[k] = c->rows - 1;
    }

    std::string items;
    for (const auto& [col, c] : placed) {
      if (c->text.empty()) continue;
      if (col == 0) {
        out += "<dt>" + std::string(c->text) + "</dt>";
        continue;
      }
      if (!items.empty()) items += "<br>";
      if (col < headings.size() && !headings[col].empty()) items += "<i>" + std::string(headings[col]) + "</i>: ";
      items += c->text;
    }
    if (!items.empty()) out += "<dd>" + items + "</dd>";
  }
  return out + "</dl>";
}

}  // namespace

std::string help_tables_as_lists(std::string_view html) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = find_tag(html, "table", 0); at != none; at = find_tag(html, "table", from)) {
    const std::size_t open_end = html.find('>', at);
    const std::size_t close = open_end == none ? none : find_tag(html, "/table", open_end);
    if (close == none) break;  // an unclosed table is left as it stands
    out += html.substr(from, at - from);
    out += table_as_list(html.substr(open_end + 1, close - open_end - 1));
    const std::size_t close_end = html.find('>', close);
    from = close_end == none ? html.size() : close_end + 1;
  }
  out += html.substr(from);
  return out;
}

namespace {

// Every href="target" (or 'target') of the text as href="zandor-link:..."
// with '#' written as '|'.
std::string links_for_window(std::string_view html) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = find_tag(html, "a", 0); at != none; at = find_tag(html, "a", from)) {
    const std::size_t end = html.find('>', at);
    if (end == none) break;
    std::string tag(html.substr(at, end + 1 - at));
    std::string lower = tag;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t href = lower.find("href=");
    if (href != std::string::npos && href + 5 < tag.size() && (tag[href + 5] == '"' || tag[href + 5] == '\'')) {
      const char quote = tag[href + 5];
      const std::size_t first = href + 6;
      const std::size_t last = tag.find(quote, first);
      if (last != std::string::npos) {
        std::string target = tag.substr(first, last - first);
        for (char& c : target)
          if (c == '#') c = '|';
        tag = tag.substr(0, first) + "zandor-link:" + target + tag.substr(last);
      }
    }
    out += html.substr(from, at - from);
    out += tag;
    from = end + 1;
  }
  out += html.substr(from);
  return out;
}

// The inline elements after or before which punctuation stands in the
// manual: links, code words and emphasis.
bool inline_element(std::string_view name) {
  for (std::string_view n : {"a", "code", "tt", "kbd", "var", "samp", "b", "i", "em", "strong"})
    if (same_letters(name, n)) return true;
  return false;
}

bool closing_punctuation(char c) {
  return std::string_view(",.;:!?)]}").find(c) != std::string_view::npos;
}
bool opening_punctuation(char c) { return c == '(' || c == '['; }

// The name of the tag that starts at `at` (without its '/'), and where the
// tag ends (its '>'); an empty name when no tag starts there.
struct TagAt {
  std::string_view name;
  bool closing = false;
  std::size_t end = none;
};
TagAt tag_at(std::string_view html, std::size_t at) {
  TagAt t;
  if (at >= html.size() || html[at] != '<') return t;
  t.end = html.find('>', at);
  if (t.end == none) return t;
  std::size_t first = at + 1;
  if (first < html.size() && html[first] == '/') {
    t.closing = true;
    ++first;
  }
  std::size_t last = first;
  while (last < t.end && std::isalnum(static_cast<unsigned char>(html[last])) != 0) ++last;
  t.name = html.substr(first, last - first);
  return t;
}

}  // namespace

std::string punctuation_joined(std::string_view html) {
  // The viewer may break a line at any tag, so a link or code word and the
  // punctuation beside it are drawn as separate pieces: a comma could start
  // the next line, an opening bracket end one. Moved inside the element,
  // the punctuation is one piece with the word it belongs to.
  std::string out(html);
  for (std::size_t at = out.find('<'); at != std::string::npos; at = out.find('<', at + 1)) {
    const TagAt t = tag_at(out, at);
    if (t.end == none || !inline_element(t.name)) continue;
    if (t.closing) {
      // "</a>," becomes ",</a>"; then the same before any closing tags that
      // stand right before it ("</code></a>," becomes ",</code></a>").
      std::size_t p = t.end + 1;
      while (p < out.size() && closing_punctuation(out[p])) ++p;
      if (p == t.end + 1) continue;
      const std::string marks = out.substr(t.end + 1, p - t.end - 1);
      out.erase(t.end + 1, marks.size());
      std::size_t place = at;
      for (;;) {
        const std::size_t before = place == 0 ? none : out.rfind('<', place - 1);
        if (before == none) break;
        const TagAt b = tag_at(out, before);
        if (!b.closing || b.end + 1 != place || !inline_element(b.name)) break;
        place = before;
      }
      out.insert(place, marks);
      at += marks.size();
    } else {
      // "(<code>" becomes "<code>(".
      std::size_t p = at;
      while (p > 0 && opening_punctuation(out[p - 1])) --p;
      if (p == at) continue;
      const std::string marks = out.substr(p, at - p);
      out.erase(p, marks.size());
      const std::size_t end = t.end - marks.size();
      out.insert(end + 1, marks);
      at = end;
    }
  }
  return out;
}

namespace {

bool only_blanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::vector<HelpPart> help_page_parts(std::string_view html) {
  const std::string page = links_for_window(help_tables_as_lists(html));
  const std::string_view text(page);
  std::vector<HelpPart> parts;
  const auto add = [&parts](std::string_view part, bool pre) {
    if (!only_blanks(part)) parts.push_back({pre ? std::string(part) : punctuation_joined(part), pre});
  };
  std::size_t from = 0;
  for (std::size_t at = find_tag(text, "pre", 0); at != none; at = find_tag(text, "pre", from)) {
    const std::size_t close = find_tag(text, "/pre", at);
    if (close == none) break;  // an unclosed block is left in the text
    const std::size_t close_end = text.find('>', close);
    const std::size_t end = close_end == none ? text.size() : close_end + 1;
    add(text.substr(from, at - from), false);
    add(text.substr(at, end - at), true);
    from = end;
  }
  add(text.substr(from), false);
  return parts;
}

}  // namespace zandor::platform
