// Equation numbers cross the file and report boundary in one place: inside
// from 0 with no_equation for none, outside from 1 with 0 for none.
#include "zandor/model/equations.h"

#include <gtest/gtest.h>

namespace zandor::model {
namespace {

TEST(EquationNumbers, FileBoundaryBothWays) {
  struct Case {
    const char* what;
    int inside;
    int shown;
  };
  const Case cases[] = {
      {"no equation", no_equation, 0},
      {"the first equation", 0, 1},
      {"a later equation", 48, 49},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(file_equation(c.inside), c.shown);
    EXPECT_EQ(equation_from_file(c.shown), c.inside);
  }
  // Anything below 1 in a file means no equation.
  EXPECT_EQ(equation_from_file(-3), no_equation);
}

}  // namespace
}  // namespace zandor::model
