// The manual's input-file reference (docs/help/input_file.html) names every
// key the deck reads, under the section that reads it. The keys are taken
// from the deck's own readers (each key is read by one call naming its
// letter), so a key added to a reader, or one dropped from the manual, fails
// here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "zandor/deck/run_control_deck.h"

namespace zandor::deck {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Section anchor -> the keys the manual shows there as <tt>K=</tt> (the
// letter before '=', as the reader takes a longer spelling).
std::map<std::string, std::set<char>> manual_keys(const std::string& html) {
  std::map<std::string, std::set<char>> keys;
  const std::regex heading(R"re(<h2><a name="([A-Z]+)">)re");
  const std::regex key(R"(<tt>[A-Z]*([A-Z0-9])=</tt>)");
  std::vector<std::pair<std::string, std::size_t>> starts;
  for (std::sregex_iterator m(html.begin(), html.end(), heading), end; m != end; ++m)
    starts.emplace_back((*m)[1].str(), static_cast<std::size_t>(m->position(0)));
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t from = starts[k].second;
    const std::size_t to = k + 1 < starts.size() ? starts[k + 1].second : html.size();
    const std::string body = html.substr(from, to - from);
    std::set<char>& found = keys[starts[k].first];
    for (std::sregex_iterator m(body.begin(), body.end(), key), end; m != end; ++m) found.insert((*m)[1].str()[0]);
  }
  return keys;
}

// The key letters a reader source reads: every call of the deck's key
// readers with a literal key (the blank key is positional, not a key).
std::set<char> read_keys(const std::string& source) {
  const std::regex call(
      R"((?:(?:int|real|ints|reals|words)_key|reals_to_next_key|read_case_values_line)\(reader, echo, '(.)')"
      R"(|read_curve\(reader, echo, lines, '(.)')"
      R"(|(?:read_(?:int|real|ints|reals|words)|has_key)\('(.)')"
      R"(|(?:given_(?:int|real)|keyed_real)\(reader, '(.)')");
  std::set<char> keys;
  for (std::sregex_iterator m(source.begin(), source.end(), call), end; m != end; ++m) {
    for (std::size_t g = 1; g <= 4; ++g) {
      if ((*m)[g].matched && (*m)[g].str() != " ") keys.insert((*m)[g].str()[0]);
    }
  }
  return keys;
}

// The sections (manual anchors) whose lines each reader source reads. A
// property group (section_group_deck.cpp) stands in PILE and in the
// structure's sections; the manual describes it once.
const std::map<std::string, std::vector<std::string>> sections_of_source = {
    {"run_control_deck.cpp", {"CONTROL"}},
    {"combination_deck.cpp", {"COMBINATION"}},
    {"free_length_deck.cpp", {"FREELD"}},
    {"pile_group_deck.cpp", {"COLUMN", "MISSING", "BATTER"}},
    {"pile_section_deck.cpp", {"PILE"}},
    {"section_group_deck.cpp", {"GROUP"}},
    {"soil_deck.cpp", {"SOIL"}},
    {"structure_deck.cpp",
     {"STRUCTURE", "RETAIN", "SOUND", "MAST", "REMOVE", "BOUNDARY", "CAP", "SPRING", "LOAD"}},
};

class ManualReference : public ::testing::Test {
 protected:
  const fs::path root{ZANDOR_SOURCE_DIR};
  const std::map<std::string, std::set<char>> manual = manual_keys(file_text(root / "docs/help/input_file.html"));

  bool documented(char key, const std::vector<std::string>& sections) const {
    for (const std::string& s : sections) {
      const auto it = manual.find(s);
      if (it != manual.end() && it->second.count(key) != 0) return true;
    }
    return false;
  }
};

TEST_F(ManualReference, EveryKeyTheDeckReadsIsDescribedUnderItsSection) {
  std::size_t readers = 0;
  for (const auto& entry : fs::directory_iterator(root / "deck/src")) {
    const std::string name = entry.path().filename().string();
    const std::set<char> keys = read_keys(file_text(entry.path()));
    if (keys.empty()) continue;
    ++readers;
    const auto sections = sections_of_source.find(name);
    ASSERT_NE(sections, sections_of_source.end())
        << name << " reads keys: name the sections it reads in this test and describe them in the manual";
    for (const char key : keys) {
      EXPECT_TRUE(documented(key, sections->second)) << "key " << key << "= read in " << name;
    }
  }
  // Finding no reader at all would make the check above vacuous.
  EXPECT_EQ(readers, sections_of_source.size());
}

TEST_F(ManualReference, EveryPrintSwitchIsDescribed) {
  for (const char key : print_keys) EXPECT_TRUE(documented(key, {"PRINT"})) << "PRINT key " << key << "=";
}

TEST_F(ManualReference, EverySectionTheEngineFindsHasItsOwnHeading) {
  // Every header the readers look for, by the letters they look for.
  std::set<std::string> headers;
  const std::regex find(R"re(find_section\("([A-Z]+) *"\))re");
  const std::regex listed(R"re(\{"([A-Z]+)", StructureKind::)re");
  const std::regex own(R"re(section\(reader, echo, "([A-Z]+) *")re");
  for (const auto& entry : fs::directory_iterator(root / "deck/src")) {
    const std::string text = file_text(entry.path());
    for (const std::regex* r : {&find, &listed, &own})
      for (std::sregex_iterator m(text.begin(), text.end(), *r), end; m != end; ++m) headers.insert((*m)[1].str());
  }
  ASSERT_EQ(headers.size(), 19u);
  for (const std::string& header : headers) {
    bool found = false;
    for (const auto& [anchor, keys] : manual) found = found || anchor.rfind(header, 0) == 0;
    EXPECT_TRUE(found) << "section " << header << " has no heading in the manual";
  }
}

// The reading of the manual itself: a key shown only outside its section's
// heading does not count for that section.
TEST(ManualKeys, KeysBelongToTheHeadingAboveThem) {
  const auto keys = manual_keys(R"(<h2><a name="CAP">CAP</a></h2><tt>E=</tt> <tt>NSEG=</tt>)"
                                R"(<h2><a name="LOAD">LOAD</a></h2><tt>F=</tt><tt>S1=</tt>)");
  EXPECT_EQ(keys.at("CAP"), (std::set<char>{'E', 'G'}));
  EXPECT_EQ(keys.at("LOAD"), (std::set<char>{'F', '1'}));
  EXPECT_EQ(read_keys("a = int_key(reader, echo, 'U'); b = ints_key(reader, echo, ' ', 2); "
                      "reader.read_reals('E', v); given_real(reader, 'F'); read_curve(reader, echo, lines, 'C',"),
            (std::set<char>{'U', 'E', 'F', 'C'}));
}

}  // namespace
}  // namespace zandor::deck
