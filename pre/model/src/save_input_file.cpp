#include "zandor/pre_model/save_input_file.h"

#include <filesystem>
#include <sstream>

#include "zandor/common/output_files.h"
#include "zandor/deck/card_layout.h"
#include "zandor/pre_model/foundation_deck_of.h"
#include "zandor/pre_model/input_writer.h"

namespace zandor::pre_model {

namespace {

const std::string keep_new[] = {"Keep", "New "};
const std::string save_back[] = {"Save", "Back"};
const std::string new_old[] = {"New ", "Old "};

// A title or units line kept, or replaced by what is typed (blank when empty).
void ask_line(PreSession& s, std::string& line, std::string_view question, std::string_view use, std::string_view prompt) {
  if (s.ui.question_box(question, line, use, keep_new) != 2) return;
  line = s.ui.text_entry_box(prompt, s.model.texts.file_name, 79);
  if (line.empty()) line.assign(79, ' ');
}

}  // namespace

std::string default_save_name() {
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  return (ec ? std::string(".") : cwd.generic_string()) + "/default.in";
}

std::string file_label(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool choose_save_file(PreSession& s, std::string& name) {
  if (name.empty() || name.front() == ' ') name = default_save_name();
  if (s.ui.save_file_dialog(name)) return true;
  platform::MessageBoxRequest request;
  request.caption = "NO File Name";
  request.text = "No file name choosen!\nNOTHING DONE!";
  request.buttons = platform::MessageButtons::ok;
  request.icon = platform::MessageIcon::warning;
  s.ui.system_box(request);
  return false;
}

ComposedFile compose_input_file(PreModel& m, std::array<int, 2>& py_row_counts, UnitForm form, Notices& notices) {
  ComposedFile f;
  std::ostringstream out;
  // A save never lowers the number of load cases: wall and mast cases live
  // only in their load-factor table.
  m.control.load_cases = std::max(m.control.load_cases, max_load_case(m.load_list));
  deck::write_run_control_deck(run_control_deck_of(m, form), out);
  const PileSectionOutcome pile = write_pile_section(out, m, py_row_counts, form);
  if (!pile.outcome.ok) {
    f.outcome = pile.outcome;
    return f;
  }
  if (const auto missing = missing_deck_of(m)) deck::write_missing_deck(*missing, out);
  if (const auto soil = soil_deck_of(m, form)) deck::write_soil_deck(*soil, out);
  if (const WriteOutcome b = check_batter(m); !b.ok) {
    f.outcome = b;
    return f;
  }
  if (const auto batter = batter_deck_of(m)) deck::write_batter_deck(*batter, out);
  if (const WriteOutcome st = write_structure_section(out, m, form, notices); !st.ok) {
    f.outcome = st;
    return f;
  }
  write_cap_section(out, m, form);
  write_remove_section(out, m);
  write_springs_section(out, m, form);
  write_load_section(out, m, form);
  if (const auto column = column_deck_of(m, form)) deck::write_column_deck(*column, out);
  // Sections only the engine reads, as it read them in the file retrieved;
  // last, so that one the run read to the end of that file ends this one.
  for (const std::string& section : m.carried_sections) out << section;
  f.text = out.str();
  // The run reads a card only up to its capacity: a longer one (a wall's
  // factors of well over a thousand load cases, written with their points)
  // would reach it cut, its last values read as 0 without a word. Such a
  // card is written as short as the run reads it back (".01 .02" for
  // "0.01, 0.02,"), so that every card a file gave the run fits again; one
  // that still does not is refused.
  if (deck::overlong_card(f.text)) f.text = deck::compact_overlong_cards(f.text);
  if (const auto card = deck::overlong_card(f.text)) {
    f.outcome = WriteOutcome::refused(
        "Line " + std::to_string(card->line) + " of the file would hold " + std::to_string(card->columns) +
            " characters",
        "ZANDOR reads at most " + std::to_string(deck::data_line_capacity) + " of a line: nothing saved");
    f.text.clear();
  }
  return f;
}

bool save_input_file(PreSession& s) {
  PreModel& m = s.model;
  ask_line(s, m.texts.title, "The current Description is", "Use this NAME line?", "Enter new Description for file:");
  ask_line(s, m.texts.units_line, "The current UNITS line is", "Use this UNITS line?", "Enter new UNITS line for file:");
  std::string name = m.texts.file_name;
  if (!choose_save_file(s, name)) return false;

  UnitForm form = UnitForm::kips_inches;
  if (m.control.units_code == UnitsOption::kips_inches && m.control.input_format_code >= 100) {
    const int answer = s.ui.question_box("Should the file be saved", "in the new (K,ft,in) mixed",
                                         "or the (old) original (K,in) format?)", new_old);
    if (answer == 1) form = UnitForm::mixed;
  }

  const ComposedFile file = compose_input_file(m, s.menu.py_multiplier_row_counts, form, s.ui);
  if (!file.outcome.ok) {
    s.ui.message_box(file.outcome.first, file.outcome.second);
    return false;
  }
  // A file the engine stops on is never written without a word: each
  // member it would stop on is named, and the user saves all the same or
  // goes back to it.
  for (const RunGap& gap : gaps_the_run_stops_on(m, form)) {
    if (s.ui.question_box(gap.what + ": " + gap.wrong, "ZANDOR stops on this file until it is set.",
                          "Save the file all the same?", save_back) != 1)
      return false;
  }
  // A regular file (or a link to one) is replaced whole, never left half
  // written; a device or a FIFO is written in place, never replaced.
  std::vector<LeftBeside> left;
  std::string permissions;
  if (const std::string error = write_file_safely(name, file.text, &left, &permissions); !error.empty()) {
    s.ui.message_box("Error in writing to file (" + error + ")", name);
    return false;
  }
  // Saved; a file that lost the earlier file's permissions, and a hidden
  // file beside it that was not removed, are named, never left without a
  // word.
  if (!permissions.empty()) s.ui.message_box("Saved; the file could not be given " + permissions, name);
  for (const LeftBeside& l : left) {
    const std::string where = "It is kept as \"" + l.name.string() + "\"";
    if (l.only_copy) {
      s.ui.message_box("Saved; an earlier file of this name is kept aside, perhaps its only copy",
                       where + ": no Save removes it");
    } else if (l.owner_unknown) {
      s.ui.message_box("Saved; a file an earlier Save of it left was not removed (" + l.why + ")", where);
    } else {
      // A copy kept aside stays until the user removes it (see above).
      const bool aside = kept_aside(output_place(name).target, l.name.filename().string());
      s.ui.message_box((l.earlier ? "Saved; the earlier file could not be removed ("
                                  : "Saved; a file an earlier Save of it left could not be removed (") +
                           l.why + ")",
                       where + (aside ? std::string() : std::string(" until the next Save of this name")));
    }
  }
  m.texts.file_name = name;
  return true;
}

}  // namespace zandor::pre_model
