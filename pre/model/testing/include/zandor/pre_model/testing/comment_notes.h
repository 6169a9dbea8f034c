#pragma once
// Comment cards put into a file by hand before every line of chosen
// sections, and where a saved file has them: each must come back once,
// inside its section. (The model keeps a comment with the part of the model
// its card belongs to, and Save writes it where that part begins: the head
// of LOAD, a group's first line; so comments of two parts may change order.)
// Places are counted in the file's lines that are no comment, so a saved
// file whose lines are those of the file noted, comments aside, compares
// place for place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zandor::pre_model::testing {

inline std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A section header: one word of capitals alone on its line (a data line has
// a digit, a key's '=' or the ':' of an end line).
inline bool is_header_line(std::string_view line) {
  return line.size() >= 3 && std::all_of(line.begin(), line.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}

inline bool is_comment_line(std::string_view line) { return !line.empty() && (line[0] == 'C' || line[0] == 'c') && !is_header_line(line); }

// The text of note k: what the file says before the card noted.
inline std::string note_text(std::size_t k) { return "C note " + std::to_string(k); }

struct NoteMark {
  std::string section;
  std::size_t header = 0;  // lines before the section's header
  std::size_t end = 0;     // lines before the next header (or the file's end)
};

struct NotedFile {
  std::string text;
  std::vector<NoteMark> notes;  // note k is notes[k]
};

// The lines after PROBLEM's header that are read whole as its title, a
// line that begins with C too: a note there would be the title.
inline constexpr std::size_t problem_title_lines = 2;

// `file` with a note before every line of each section named, from the
// line after its header up to and with its end line; a line continuing the
// one before it and PROBLEM's title lines take none.
inline NotedFile noted_file(const std::string& file, const std::set<std::string>& sections) {
  NotedFile noted;
  std::size_t others = 0;
  std::string section;
  std::size_t header = 0;
  std::size_t titles_left = 0;
  bool continued = false;
  const auto close_section = [&noted, &others] {
    for (NoteMark& n : noted.notes)
      if (n.end == 0) n.end = others;
  };
  for (const std::string& line : text_lines(file)) {
    if (is_header_line(line)) {
      close_section();
      section = sections.count(line) != 0 ? line : std::string();
      header = others;
      titles_left = section == "PROBLEM" ? problem_title_lines : 0;
    } else if (titles_left > 0) {
      --titles_left;
    } else if (!section.empty() && !continued && !is_comment_line(line)) {
      noted.text += note_text(noted.notes.size()) + "\n";
      noted.notes.push_back({section, header, 0});
    }
    noted.text += line + "\n";
    continued = !line.empty() && line.back() == '\\';
    if (!is_comment_line(line)) ++others;
  }
  close_section();
  return noted;
}

// `saved`, the noted file after Retrieve and Save, against the file noted:
// its other lines those of `file` (comment cards the file had are kept
// where they were), and each note in its place.
inline void expect_notes_in_place(const std::string& file, const NotedFile& noted, const std::string& saved) {
  std::vector<std::string> others;
  std::size_t data = 0;  // lines before this one that are no comment
  std::vector<std::size_t> place(noted.notes.size(), 0);
  std::vector<int> seen(noted.notes.size(), 0);
  for (const std::string& line : text_lines(saved)) {
    std::string bare = line;
    bare.erase(bare.find_last_not_of(' ') + 1);
    if (bare.starts_with("C note ")) {
      const std::size_t k = std::stoul(bare.substr(7));
      if (k >= noted.notes.size()) continue;
      ++seen[k];
      place[k] = data;
      continue;
    }
    others.push_back(line);
    if (!is_comment_line(line)) ++data;
  }
  EXPECT_EQ(others, text_lines(file)) << saved;
  for (std::size_t k = 0; k < noted.notes.size(); ++k) {
    const NoteMark& n = noted.notes[k];
    SCOPED_TRACE(note_text(k) + " of " + n.section);
    EXPECT_EQ(seen[k], 1) << saved;
    if (seen[k] != 1) continue;
    EXPECT_GT(place[k], n.header) << "before its section's header\n" << saved;
    EXPECT_LE(place[k], n.end) << "after its section's end\n" << saved;
  }
}

}  // namespace zandor::pre_model::testing
