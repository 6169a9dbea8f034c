// The structure's sections of a keyed file as Retrieve takes them from the
// deck's records: values, notices and refusals.
#include "zandor/pre_model/structure_from_deck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zandor/pre_model/testing/retrieve_fixture.h"

namespace zandor::pre_model {
namespace {

using testing::retrieve_text;

// One pile in clay with one load, NUMLC = 1 (control1 may add keys), then
// `rest`.
std::string file_with(const std::string& control1, const std::string& rest) {
  return "PROBLEM\nT\nU\n:\nCONTROL\n" + control1 + "\nS= 0 P= 1\nI= 20\n:\nPILE\nNSEG= 1\n" +
         "L= 600. E= 3600. I= 1. 1. J= 1. A= 1. D= 24. K= 1\nE= 0\n1 1\n1.\n1.\n:\n" +
         "SOIL\nL= 1\n0 0 0 0 0 0 0 0 0 0 3 1 1\n0\n0 0 0 1\n:\nLOAD\n1 L= 1 F= 1\n0\n" + rest;
}

const std::string past_count = "More springs specified than the number|under SPRING header - extra skipped";

TEST(SpringsFromDeck, StiffnessesCountsAndNotices) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<int, SixValues>> springs;  // joint, its six stiffnesses
    std::vector<std::string> boxes;
  };
  const float third = static_cast<float>(1.0 / 3.0);  // the expression in 8 bytes, rounded once
  const Case cases[] = {
      {"A= for all six, S= one by one, a 0 line closes", file_with("1", "SPRING\n2\n5 A= 100\n6 S= 1 2 3\n0\n"),
       {{5, {100, 100, 100, 100, 100, 100}}, {6, {1, 2, 3, 0, 0, 0}}}, {}},
      {"a spring past the count is skipped with a notice", file_with("1", "SPRING\n1\n5 A= 100\n6 A= 3\n0\n"),
       {{5, {100, 100, 100, 100, 100, 100}}, {6, {}}}, {past_count}},
      {"a count of 0 takes none and tells of the line after it", file_with("1", "SPRING\n0\n5 A= 1\n"),
       {{5, {}}}, {past_count}},
      {"the file ending at the count says nothing", file_with("1", "SPRING\n1\n5 A= 2\n"),
       {{5, {2, 2, 2, 2, 2, 2}}}, {}},
      {"a joint below 1 ends the list", file_with("1", "SPRING\n2\n-5 A= 1\n6 A= 1\n"), {{6, {}}}, {}},
      {"two lines on one joint add", file_with("1", "SPRING\n2\n5 A= 1\n5 S= 1 0 0 0 0 4\n0\n"),
       {{5, {2, 1, 1, 1, 1, 5}}}, {}},
      {"expressions rounded once to the model's 4 bytes", file_with("1", "SPRING\n2\n5 A= 1/3\n6 S= 0 0 1/3\n0\n"),
       {{5, {third, third, third, third, third, third}}, {6, {0, 0, third, 0, 0, 0}}}, {}},
      {"the mixed form: rotational stiffnesses per foot", file_with("1 V= 1.00", "SPRING\n1\n5 S= 1 2 3 4 5 6\n0\n"),
       {{5, {1, 2, 3, 48, 60, 72}}}, {}},
      {"a foundation-stiffness run keeps its springs", file_with("1 S= 1", "SPRING\n1\n5 A= 7\n0\n"),
       {{5, {7, 7, 7, 7, 7, 7}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(c.text);
    ASSERT_TRUE(r->outcome.ok) << r->outcome.failure.first << " / " << r->outcome.failure.second;
    for (const auto& [node, s] : c.springs) EXPECT_EQ(get_node_spring(r->model().load_list, node), s) << node;
    EXPECT_EQ(r->notices.boxes, c.boxes);
  }
}

TEST(SpringsFromDeck, AFileTheModelCannotHoldIsRefused) {
  struct Case {
    const char* what;
    std::string rest;
    std::string first, second;
  };
  const Case cases[] = {
      {"the file ends at the header", "SPRING\n", "The input file ends inside the SPRINGS section",
       "Nothing was retrieved"},
      {"a negative count", "SPRING\n-1\n5 A= 1\n0\n", "SPRINGS: number of springs -1",
       "is outside 0 to 44500 - nothing retrieved"},
      {"a joint past the last", "SPRING\n1\n44501 A= 1\n0\n", "SPRINGS: spring node 44501",
       "is outside 1 to 44500 - nothing retrieved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = retrieve_text(file_with("1", c.rest));
    EXPECT_FALSE(r->outcome.ok);
    EXPECT_EQ(r->outcome.failure.first, c.first);
    EXPECT_EQ(r->outcome.failure.second, c.second);
  }
}

}  // namespace
}  // namespace zandor::pre_model
