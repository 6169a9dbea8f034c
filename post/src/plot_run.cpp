#include "zandor/post/plot_run.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "zandor/common/closing_records.h"
#include "zandor/common/structure_records.h"
#include "zandor/common/units.h"
#include "zandor/post/result_readers.h"

namespace zandor::post {

namespace {

constexpr const char* kOldResultsText = "Old results file!\nYou must re-run the analysis?";

std::uintmax_t size_of(const std::filesystem::path& name) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(name, ec);
  return ec ? 0 : n;
}

StartupRefusal old_results() {
  StartupRefusal r;
  r.box_text = kOldResultsText;
  r.box_title = "Old Results File";
  return r;
}

StartupRefusal refusal_of(const ResultsRefused& e) {
  if (e.kind() == RefusalKind::old_results) return old_results();
  StartupRefusal r;
  r.detail = e.what();
  if (e.kind() == RefusalKind::storage) {
    char excess[64];
    std::snprintf(excess, sizeof excess, "%5lld", static_cast<long long>(e.words_over()));
    r.console_lines = {"", "", std::string(" *****   STORAGE ALLOCATION EXCEEDED BY") + excess + "   *****"};
    r.box_text = "STORAGE ALLOCATION EXCEEDED BY " + std::to_string(e.words_over()) + "\n" + e.file().string();
    r.box_title = "Storage";
    return r;
  }
  const std::string file = "     " + e.file().string();
  if (e.kind() == RefusalKind::coordinates) {
    r.console_lines = {"", "", " ERROR IN READING COORDINATES - RE-RUN PROBLEM", file, "", ""};
    r.box_text = "ERROR IN READING COORDINATES - RE-RUN PROBLEM\n" + e.file().string();
    r.box_title = "Coordinates";
  } else {
    r.console_lines = {" *** Error - Results files do not match current format", file,
                       "     You must re-run the analysis", ""};
    r.box_text = "Results files do not match current format\n" + e.file().string() + "\nYou must re-run the analysis";
    r.box_title = "Results Files";
  }
  return r;
}

// A run whose engine never wrote a file (or whose file was moved away) is
// not an old run: the user is told which file to look for.
StartupRefusal missing_file(const std::filesystem::path& name) {
  StartupRefusal r;
  r.detail = "no file " + name.string();
  r.console_lines = {" *** Error - Results file missing", "     " + name.string(), "     You must re-run the analysis",
                     ""};
  r.box_text = "Results file missing\n" + name.string() + "\nYou must re-run the analysis";
  r.box_title = "Results Files";
  return r;
}

std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i); }

// Start-up after the names, throwing ResultsRefused for a run that cannot
// be shown.
PlotRun read_run(const PostFileNames& names) {
  PlotRun run;
  run.names = names;
  PostResultHeader& h = run.header;
  PlotWorkArray& w = run.work;
  PlotStore store;

  const auto ncv = read_closing_file(result_file_name(names, "NCV"));
  if (!ncv || ncv->format <= 0) throw ResultsRefused(RefusalKind::old_results, result_file_name(names, "NCV"), "");
  h.ncv_cases = ncv->load_cases;
  h.ncv_mark = ncv->format;

  const auto plf_name = result_file_name(names, "PLF");
  auto plf = SequentialFile::open_read_only(plf_name);
  if (!plf) throw ResultsRefused(RefusalKind::damaged_head, plf_name, "no plot file");
  const PlfHead head = read_plot_file_head(*plf, plf_name, size_of(plf_name));
  run.plf_section_list = head.section_list;
  h.title = head.title;
  h.units_option = head.units_option;
  const int nnode = head.nnode;
  run.model_node_count = nnode;

  const auto pil_name = result_file_name(names, "PIL");
  auto pil = SequentialFile::open_read_only(pil_name);
  if (!pil) throw ResultsRefused(RefusalKind::damaged_head, pil_name, "no pile file");
  int pil_cases = 0;
  read_pile_file_header(*pil, pil_name, size_of(pil_name), nnode, h, pil_cases, w, store);
  const int piles = h.piles;
  const int npp = h.nodes_per_pile;
  const int pe = h.pile_element_count;
  const std::int64_t nn64 = std::int64_t{nnode} + h.pile_node_total - piles;
  const int nn = static_cast<int>(nn64);  // carved from the plot store above
  run.node_count = nn;
  // The closing file caps the cases before any of them is read. Each case
  // takes NNODE records of 50 bytes in the plot file: no more are read than
  // the file can hold, and one past them, which ends early and says so.
  const auto case_room = static_cast<std::int64_t>(size_of(plf_name) / (50 * static_cast<std::uintmax_t>(nnode)));
  const int announced = std::max(0, std::min(h.ncv_cases, pil_cases));
  const int cases = static_cast<int>(std::min<std::int64_t>(announced, case_room + 1));

  // Nodes and elements first: the caches check their counts against them.
  w.coordinates.assign(at(3 * nn64), 0.0F);
  w.equations.assign(at(6 * nn64), 0);
  run.equation_count = read_node_coordinates(*plf, plf_name, w.coordinates, w.equations, nnode, nn);
  read_pile_geometry(*pil, pil_name, h, nnode, nn, run.equation_count, w);

  std::size_t largest_group = 0;
  int springs = 0;
  int shells = 0;
  // The element rows take the words of the missing and grid positions.
  store.release_from(store.used() - 2 * (std::int64_t{h.missing_count} + piles) + 1);
  for (int g = 0; g < 3; ++g) {
    const auto group = read_plot_element_group(*plf);
    if (!group) throw ResultsRefused(RefusalKind::damaged_head, plf_name, "element group " + std::to_string(g + 1));
    store.carve(kElementRowWords * static_cast<std::int64_t>(group->elements.size()), plf_name);
    const std::size_t first = w.elements.size();
    read_element_group(*group, nnode, w.elements, plf_name);
    const ElementKind kind = group->kind;
    const int count = static_cast<int>(group->elements.size());
    largest_group = std::max(largest_group, group->elements.size());
    if (kind == ElementKind::frame) {
      h.frame_count = count;
      h.frame_row_start = static_cast<int>(first);
    }
    if (kind == ElementKind::spring) springs += count;
    if (kind == ElementKind::cap_shell || kind == ElementKind::shell) {
      shells += count;
      if (count > 0) run.cap_present = true;
    }
    if (kind == ElementKind::cap_shell) run.cap_elements += count;
  }
  for (const ElementRow& r : w.elements) ++run.kind_counts[r.kind];
  const int base = static_cast<int>(w.elements.size()) - springs - shells;
  // The pile rows take the words of the missing and grid positions.
  w.missing_positions.clear();
  w.pile_positions.clear();
  const std::size_t first_pile_row = w.elements.size();
  store.carve(kElementRowWords * std::int64_t{pe}, pil_name);
  w.elements.resize(first_pile_row + at(pe));
  setup_element_force_table(std::span<ElementRow>(w.elements).subspan(first_pile_row), piles, base, nnode,
                            h.pile_head_kfix, npp);
  run.kind_counts[ElementKind::pile] = pe;
  largest_group = std::max(largest_group, at(pe));
  run.element_count = static_cast<int>(w.elements.size());

  // Displacements case by case: a case that does not read keeps the cases
  // before it.
  for (int c = 0; c < cases; ++c) {
    const std::int64_t first_word = store.carve(6 * nn64, plf_name);
    std::vector<float> block(at(6 * nn64), 0.0F);
    const bool from_plf = read_case_displacements(*plf, block, nnode, nn);
    const bool from_pil = from_plf && read_pile_case_results(*pil, block, nnode, nn, piles, npp);
    if (!from_plf || !from_pil) {
      store.release_from(first_word);
      h.not_converged = true;
      run.notices.push_back(" *** The " + std::string(from_plf ? "pile" : "plot") + " file \"" +
                            (from_plf ? pil_name : plf_name).string() + "\" ends early in load case " +
                            std::to_string(c + 1) + ": " +
                            (c == 0 ? std::string("no load case can be shown")
                                    : "load cases 1 to " + std::to_string(c) + " are shown"));
      break;
    }
    w.displacements.insert(w.displacements.end(), block.begin(), block.end());
    run.load_case_count = c + 1;
  }
  // The caches hold the cases the displacements hold (none without a case).
  const int shown = run.load_case_count;

  const int frames = run.kind_counts[ElementKind::frame] + run.kind_counts[ElementKind::connector];
  std::int64_t value_buffer = nn64;
  if (auto axl = shown > 0 ? open_result_file(names, "AXL") : std::nullopt) {
    try {
      // e values each take a record of ten bytes at least: a first count the
      // file cannot hold is no count of it (nothing is sized by it).
      const auto axl_bytes = size_of(result_file_name(names, "AXL"));
      if (const auto ah = read_axl_header(*axl);
          ah && ah->frame_values == frames && ah->first >= 0 && static_cast<std::uintmax_t>(ah->first) <= axl_bytes / 10) {
        h.axl_first = ah->first;
        h.frame_values = ah->frame_values;
        PlotStore::check_scratch(std::int64_t{shown} * (std::int64_t{ah->first} + ah->frame_values + pe) + 1,
                                 result_file_name(names, "AXL"));
        run.axial = build_axial_cache(*axl, ah->first, ah->frame_values, pe, shown);
        if (run.axial) value_buffer = std::max<std::int64_t>(value_buffer, run.axial->record_length);
      }
    } catch (const FileError&) {
      run.axial.reset();
    }
  }
  if (auto mom = shown > 0 ? open_result_file(names, "MOM") : std::nullopt) {
    try {
      if (const auto f = read_mom_header(*mom); f && *f == frames) {
        // Units option 3: the pile moments were written in kip-inches, the
        // frames in kip-feet; the record holds kip-feet only.
        const float scale = h.units_option == 3 ? 1.0F / static_cast<float>(unit::feet_to_inches) : 1.0F;
        PlotStore::check_scratch(std::int64_t{shown} * (std::int64_t{*f} + pe) + 1, result_file_name(names, "MOM"));
        run.moments = build_moment_cache(*mom, *f, pe, shown, scale);
        if (run.moments) value_buffer = std::max<std::int64_t>(value_buffer, run.moments->record_length);
      }
    } catch (const FileError&) {
      run.moments.reset();
    }
  }
  if (run.cap_elements > 0) {
    if (auto str = shown > 0 ? open_result_file(names, "STR") : std::nullopt) {
      // Copying the cap stresses is the one long step of the start; the
      // console says so before it begins.
      if (size_of(result_file_name(names, "STR")) > 0) run.notices.push_back(" saving stresses");
      run.stresses = build_stress_cache(*str, run.cap_elements, shown);
    }
    value_buffer = std::max<std::int64_t>(value_buffer, 8 * std::int64_t{run.cap_elements});
  }
  {
    const int items = pe + h.frame_count;
    auto vmd = DirectFile::open_read_only(result_file_name(names, "VMD"), vmd_record_length);
    const auto needed = static_cast<std::uintmax_t>(std::int64_t{shown} * items) * vmd_record_length;
    if (vmd && size_of(result_file_name(names, "VMD")) >= needed) run.member_forces = std::move(vmd);
  }

  auto of_kinds = [&run](std::initializer_list<ElementKind> kinds) {
    int n = 0;
    for (ElementKind k : kinds) n += run.kind_counts[k];
    return n;
  };
  using enum ElementKind;
  run.no_axial_data = !run.axial || of_kinds({bar, pile, frame, connector}) == 0;
  run.no_moment_data = !run.moments || of_kinds({pile, frame, connector}) == 0;
  run.no_stress_data = !run.stresses || of_kinds({cap_shell, shell}) == 0;

  // The plots' own buffers, counted as the store laid them out.
  store.carve(2 * nn64 + 3 * nn64 + static_cast<std::int64_t>(largest_group) + value_buffer, plf_name);
  store.carve(2 * (std::int64_t{h.frame_count} + pe), plf_name);
  w.screen_positions.assign(at(2 * nn64), 0.0F);
  w.screen_deflections.assign(at(3 * nn64), 0.0F);

  if (auto sli = open_result_file(names, "SLI")) {
    run.no_interaction_data = !read_interaction_data(*sli, result_file_name(names, "SLI"), h, run.section_kinds, w, store);
    if (run.no_interaction_data) {
      w.interaction_curves.clear();
      w.interaction_sections = SliSectionData{};
      run.section_kinds.clear();
    }
  }
  return run;
}

}  // namespace

StartupResult read_plot_run(const PostFileNames& names) {
  // The files every start reads; the others only take away their plots.
  for (const char* extension : {"NCV", "PLF", "PIL"}) {
    const std::filesystem::path name = result_file_name(names, extension);
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) return missing_file(name);
  }
  try {
    return read_run(names);
  } catch (const ResultsRefused& e) {
    return refusal_of(e);
  } catch (const FileError& e) {
    // A record the common parsers found short within a head record.
    return refusal_of(ResultsRefused(RefusalKind::damaged_head, result_file_name(names, "PLF"), e.what()));
  }
}

std::optional<VmdRecord> read_member_forces(PlotRun& run, int load_case, int item) {
  const int items = run.header.pile_element_count + run.header.frame_count;
  if (!run.member_forces || load_case < 1 || load_case > run.load_case_count || item < 1 || item > items) {
    return std::nullopt;
  }
  return read_vmd_record(*run.member_forces, vmd_record_number(load_case, items, item));
}

void show_refusal(platform::Platform& p, const StartupRefusal& refusal, platform::WindowHandle owner) {
  for (const std::string& line : refusal.console_lines) p.write_console(line + "\n");
  platform::MessageBoxRequest box;
  box.caption = refusal.box_title;
  box.text = refusal.box_text;
  box.buttons = platform::MessageButtons::ok;
  box.icon = platform::MessageIcon::warning;
  box.owner = owner;
  p.message_box(box);
}

std::optional<PlotRun> start_plot_run(platform::Platform& p, int& exit_status, platform::WindowHandle owner) {
  exit_status = 0;
  const auto names = choose_plot_file(p, owner);
  if (!names) return std::nullopt;
  StartupResult r = read_plot_run(*names);
  if (auto* refusal = std::get_if<StartupRefusal>(&r)) {
    show_refusal(p, *refusal, owner);
    exit_status = refusal->exit_status;
    return std::nullopt;
  }
  return std::move(std::get<PlotRun>(r));
}

}  // namespace zandor::post
