// The comment lines editor: stepping through one owner's lines among
// others', the headings, Delete and Replace acting on a line of the owner
// only, and Add without limit.
#include "zandor/pre_editors/comment_lines.h"

#include <gtest/gtest.h>

#include "editor_script.h"

namespace zandor::pre_editors {
namespace {

using pre_model::CommentLine;
using testing::times_shown;
using testing::traced;

// The values are the buttons' places in the row from left to right, starting at 1, which press
// uses to find each one.
enum Button { next = 1, previous, erase, replace, add, done };

class Comments : public testing::Screen {
 protected:
  void press(Button b) {
    const toolkit::CellRect r = comment_button_row(g_);
    // The row is cut into six equal cells; button b is clicked at the centre of cell b, x1 +
    // (b-0.5)*dw, so Next at x1 + 0.5*dw.
    const float dw = (r.x2 - r.x1) / 6.0f;
    script_.click(r.x1 + (static_cast<float>(b) - 0.5f) * dw, 0.5f * (r.top + r.bottom));
  }
  void type(const std::string& text) {
    script_.keys(text);
    script_.enter();
  }
  // Runs the editor over the store and checks the whole script was used.
  void run(int kind, std::int32_t key = 0) {
    // The kind picks the owner whose lines are edited; the key is only given for a property set.
    edit_comment_lines(g_, store_, kind, key);
    EXPECT_EQ(p_.script_left(), 0u);
  }
  // What the text area showed, one entry per redraw.
  std::vector<std::string> shown() const { return traced(p_, "comment lines"); }

  pre_model::CommentLines store_;
};

TEST(CommentHeading, NumberRightAlignedInTwoColumns) {
  // The number is right-aligned in two places inside the quotes, so the heading is always 27
  // characters.
  EXPECT_EQ(comment_heading(1), "Comment line number \" 1\" is");
  EXPECT_EQ(comment_heading(10), "Comment line number \"10\" is");
  EXPECT_EQ(comment_heading(1).size(), 27u);
}

TEST_F(Comments, AnOwnerWithoutLinesOnlyAdds) {
  store_.lines = {{1, "pile group"}, {4, "structure"}};
  for (Button b : {next, previous, erase, replace}) press(b);
  press(done);
  run(3);
  // With no lines of owner 3, the four buttons draw nothing and only the first message is in the
  // trace.
  EXPECT_EQ(shown(), std::vector<std::string>{"\n\nNo comment lines exist - Choose Add"}) << "nothing redrawn";
  EXPECT_TRUE(traced(p_, "typed").empty()) << "Replace read nothing";
  EXPECT_EQ(store_.lines.size(), 2u);
}

// Owner 3's lines are interleaved with owner 5's: ten Next presses are nine steps and a tenth at
// soil 10 that adds the last-line notice, then Previous goes back to 9, twelve draws with the
// first.
TEST_F(Comments, StepsThroughTheOwnersLinesOnly) {
  // Ten soil lines between lines of other owners.
  for (int k = 1; k <= 10; ++k) {
    store_.lines.push_back({5, "load " + std::to_string(k)});
    store_.lines.push_back({3, "soil " + std::to_string(k)});
  }
  store_.lines.push_back({1, "pile group"});
  for (int k = 0; k < 10; ++k) press(next);
  press(previous);
  press(done);
  run(3);
  const auto s = shown();
  ASSERT_EQ(s.size(), 12u);
  EXPECT_EQ(s[0], comment_heading(1) + "\nsoil 1");
  EXPECT_EQ(s[8], comment_heading(9) + "\nsoil 9");
  EXPECT_EQ(s[9], "Comment line number \"10\" is\nsoil 10");
  EXPECT_EQ(s[10], "Comment line number \"10\" is\nsoil 10\nThis is the last comment that exists");
  EXPECT_EQ(s[11], comment_heading(9) + "\nsoil 9");
}

TEST_F(Comments, TheFirstLineHasNoneBefore) {
  store_.lines = {{4, "one"}, {4, "two"}};
  press(previous);
  press(next);
  press(previous);
  press(done);
  run(4);
  const auto s = shown();
  ASSERT_EQ(s.size(), 4u);
  // Previous on the first line keeps it and adds the first-line notice.
  EXPECT_EQ(s[1], comment_heading(1) + "\none\nThis is the first comment that exists");
  EXPECT_EQ(s[2], comment_heading(2) + "\ntwo");
  EXPECT_EQ(s[3], comment_heading(1) + "\none");
}

// Two property sets with one line each: the set's only line is its last,
// and the editor stays open for Done.
TEST_F(Comments, APropertySetCountsItsOwnLines) {
  store_.lines = {{200001, "segment 1"}, {300002, "member 2"}, {200002, "segment 2"}};
  press(next);
  press(previous);
  press(done);
  // Set 200001 is shown alone, though 200002 is of the same kind, and Next and Previous on its
  // single line give the last and first notices.
  run(comment_kind_property_set, 200001);
  const auto s = shown();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1], comment_heading(1) + "\nsegment 1\nThis is the last comment that exists");
  EXPECT_EQ(s[2], comment_heading(1) + "\nsegment 1\nThis is the first comment that exists");
}

TEST_F(Comments, DeletingTheOnlyLineLeavesAddAndDone) {
  store_.lines = {{5, "loads"}, {1, "only"}};
  press(erase);
  for (Button b : {next, previous, erase, replace}) press(b);
  press(add);
  type("added");
  press(done);
  run(1);
  const auto s = shown();
  ASSERT_EQ(s.size(), 2u) << "the four presses after Delete drew nothing";
  // Deleting keeps the slot with owner 0, so nothing is left to step to; Add appends a new slot at
  // the end.
  EXPECT_EQ(s[1], "\n\nComment Deleted");
  EXPECT_EQ(traced(p_, "typed"), std::vector<std::string>{"added"});
  ASSERT_EQ(store_.lines.size(), 3u);
  EXPECT_EQ(store_.lines[1].owner, 0) << "the slot stays, with no owner";
  EXPECT_EQ(store_.lines[2].owner, 1);
  EXPECT_EQ(store_.lines[2].text, "added");
  EXPECT_EQ(store_.count_for(1), 1);
}

TEST_F(Comments, AFirstLineAddedBecomesCurrent) {
  store_.lines = {{3, "soil"}};
  // Owner 5 has no lines, so the added one becomes current and Replace and Delete act on it.
  press(add);
  type("first");
  press(replace);
  type("second");
  press(erase);
  press(done);
  run(5);
  ASSERT_EQ(store_.lines.size(), 2u);
  EXPECT_EQ(store_.lines[0].owner, 3);
  EXPECT_EQ(store_.lines[0].text, "soil");
  EXPECT_EQ(store_.lines[1].owner, 0) << "Delete took the added line";
  EXPECT_EQ(store_.lines[1].text, "second") << "Replace wrote into it";
}

// After a Delete the owner's next line is current, so Replace never writes
// into the deleted slot.
TEST_F(Comments, DeleteMovesToTheNextLine) {
  store_.lines = {{4, "A"}, {4, "B"}, {4, "C"}};
  press(next);
  press(erase);
  press(replace);
  type("C2");
  press(next);
  press(erase);
  press(done);
  run(4);
  const auto s = shown();
  ASSERT_EQ(s.size(), 5u);
  // Deleting B shows C, now the second of the owner's lines; the later Delete at the last line
  // moves to A, the line before.
  EXPECT_EQ(s[2], comment_heading(2) + "\nC\nComment Deleted");
  EXPECT_EQ(s[3], comment_heading(2) + "\nC2\nThis is the last comment that exists");
  EXPECT_EQ(s[4], comment_heading(1) + "\nA\nComment Deleted") << "after the last, the one before";
  // The deleted slot keeps its text; only its owner is gone.
  EXPECT_EQ(store_.lines[1].text, "B");
  EXPECT_EQ(store_.lines[2].text, "C2");
  EXPECT_EQ(store_.count_for(4), 1);
}

// 251 lines of owner 1 are stored, and the 90-character one is cut to comment_text_length.
TEST_F(Comments, AddsWithoutLimitAndCutsTextAtWhatAFileLineCarries) {
  for (int k = 1; k <= 250; ++k) {
    press(add);
    type("line " + std::to_string(k));
  }
  press(add);
  type(std::string(90, 'x'));
  press(done);
  run(1);
  ASSERT_EQ(store_.count_for(1), 251);
  EXPECT_EQ(store_.lines[0].text, "line 1");
  EXPECT_EQ(store_.lines[249].text, "line 250");
  EXPECT_EQ(store_.lines[250].text, std::string(comment_text_length, 'x'));
}

}  // namespace
}  // namespace zandor::pre_editors
