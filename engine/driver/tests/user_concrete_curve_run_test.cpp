// Whole runs of a column whose concrete is a user curve (M=2): the curve of
// the default concrete's own points, typed in, must give what the default
// curve gives. Without a tension branch the concrete carries nothing in
// tension: the nonlinear deflections are those of the default curve with its
// tension switched off, and the failure ratios those of the default curve's
// design diagram, which counts no concrete tension whatever the curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "whole_run_fixture.h"
#include "zandor/fem/pile_system.h"

namespace zandor::driver {
namespace {

// The default concrete curve of f'c 4 ksi, Ec 3605 (the 13 points of the
// curve builder's table, with e0 = 1.7 f'c / Ec), as a user would type it.
constexpr const char* kDefaultCompression =
    "-2.89,-3.4,-3.3306122448979587,-3.122448979591836,-2.775510204081632,-2.289795918367347,"
    "-1.6653061224489796,-0.9714285714285714,0";
constexpr const char* kDefaultCompressionStrains =
    "-0.0038 -0.0018862690707350902 -0.0016168020606300774 -0.0013473350505250645 -0.0010778680404200515 "
    "-0.0008084010303150387 -0.0005389340202100257 -0.00026946701010501287 0";
// The tension branch: ft = 0.000131578 Ec at ft / Ec, ft / 2 at 0.0003, 0
// from 0.002.
constexpr const char* kDefaultTension = ",0.47433869,0.237169345,0,0";
constexpr const char* kDefaultTensionStrains = " 0.000131578 0.0003 0.002 0.005";

// The design diagram of a round section with user curves takes the concrete
// strain limit at the curve's first point; the default's is 0.003. The same
// curve starting at -0.003 (the stress there by interpolation between the
// default's first two points) has the default's design diagram.
constexpr const char* kFrom0003 =
    "-3.1031961153790406,-3.4,-3.3306122448979587,-3.122448979591836,-2.775510204081632,-2.289795918367347,"
    "-1.6653061224489796,-0.9714285714285714,0";
constexpr const char* kFrom0003Strains =
    "-0.003 -0.0018862690707350902 -0.0016168020606300774 -0.0013473350505250645 -0.0010778680404200515 "
    "-0.0008084010303150387 -0.0005389340202100257 -0.00026946701010501287 0";

// The steel the default builds from fy 60, Es 29000: elastic-perfectly plastic
// to 0.09999.
constexpr const char* kMildLines =
    " S1=4,-60,-60,60,60\n -0.09999 -0.0020689655172413794 0.0020689655172413794 \\\n 0.09999 Y=0.0020689655172413794\n";

enum class Shape { round, rectangle };

// 240 in column fixed at the base, free at the top: a 24 in circle with 8
// No. 8 on a 17 in circle, ties, or a 16 x 24 rectangle with 8 No. 8 at
// x2 = +-5.5, x3 = +-9.5, +-3.1667. `materials` is the group's first line
// after K= and L= with its curve lines.
std::string column(Shape shape, const std::string& materials, int nlopt, const std::string& loads) {
  const std::string section = shape == Shape::round
                                  ? " NL=1 D=24 C=0 T=2\n 0 8 D=17 A=0.79\n"
                                  : " W=16 D=24 N=2\n NG=4 HPI=0\n 0.79 9.5 5.5 0 N=2 D=3\n 0.79 -9.5 5.5 0 N=2 D=3\n"
                                    " 0.79 3.16666666667 5.5 0 N=2 D=3\n 0.79 -3.16666666667 5.5 0 N=2 D=3\n";
  return "PROBLEM\nColumn\nuser concrete\n:\nPRINT\n P=1\nCONTROL\n 1 U=0 N=21\n S=2 T=0 0.0 P=" + std::to_string(nlopt) +
         "\n I=100 T=0.001\nPILE\n G=1\n K=" + (shape == Shape::round ? "1" : "2") + " L=240 " + materials + section +
         " F=60 H=1\n 1 1\nCOLUMN\n S=0,0,0,0,0,0\n S=1e20,1e20,1e20,1e20,1e20,1e20\n 1 L=1 F=" + loads +
         "\n 2 L=1 F=0,0,0,0,0,0\n";
}

std::string default_curve(bool tension) {
  return std::string("M=1 C=4,3605") + (tension ? "" : ",1") + " S=60,0,0,0,29000,0,0,0 I=0\n";
}
// Values separated by `sep`, three to a physical line: a line holds 80
// columns, and a backslash carries it on.
std::string wrapped(const std::string& values, char sep) {
  std::string out = " ";
  int on_line = 0;
  std::size_t start = 0;
  while (start <= values.size()) {
    std::size_t end = values.find(sep, start);
    if (end == std::string::npos) end = values.size();
    if (on_line == 3) {
      out += " \\\n ";
      on_line = 0;
    } else if (start > 0) {
      out += sep;
    }
    out += values.substr(start, end - start);
    ++on_line;
    start = end + 1;
  }
  return out;
}
std::string user_curve(int points, const std::string& stresses, const std::string& strains) {
  return "M=2 S=1,0,0,0 I=0\n" + wrapped("NC=" + std::to_string(points) + "," + stresses, ',') + "\n" +
         wrapped(strains, ' ') + "\n" + kMildLines;
}

class UserConcreteCurve : public WholeRun {
 protected:
  // The top's displacement along X of a converged run.
  double top_x(const std::string& text) {
    auto p = layer(text);
    Services run(*p);
    const AnalysedInput analysed = analyse(run);
    EXPECT_EQ(analysed.results.outcomes.size(), 1u);
    if (analysed.results.outcomes.size() != 1u) return 0.0;
    const auto& o = analysed.results.outcomes[0];
    EXPECT_TRUE(o.converged);
    return o.u[static_cast<std::size_t>(fem::pile_equation(0, 0, fem::PileDofOrder::x, 21))];
  }
  double ratio(const std::string& text) {
    return printed_ratio_of_one_case(text);
  }
};

// NLOPT 2: the default curve's points typed in give the default curve's
// deflections, with its tension branch and without it (the user's curve
// ending at (0, 0), the default with its tension switch set), under bending
// alone (1,440 and 480 kip-in at the base) and with 50 kips of tension or
// 200 of compression; without tension the section cracks and the column
// deflects more.
TEST_F(UserConcreteCurve, NonlinearDeflectionsAreThoseOfTheDefaultCurve) {
  const std::string without = user_curve(9, kDefaultCompression, kDefaultCompressionStrains);
  const std::string with = user_curve(13, std::string(kDefaultCompression) + kDefaultTension,
                                      std::string(kDefaultCompressionStrains) + kDefaultTensionStrains);
  for (Shape shape : {Shape::round, Shape::rectangle}) {
    for (const char* loads : {"6,0,0,0,0,0", "6,0,-50,0,0,0", "6,0,200,0,0,0", "2,0,0,0,0,0"}) {
      SCOPED_TRACE(::testing::Message() << (shape == Shape::round ? "round, " : "rectangle, ") << loads);
      const double default_without = top_x(column(shape, default_curve(false), 2, loads));
      const double user_without = top_x(column(shape, without, 2, loads));
      const double default_with = top_x(column(shape, default_curve(true), 2, loads));
      const double user_with = top_x(column(shape, with, 2, loads));
      EXPECT_NEAR(user_without, default_without, 1.0E-6 * std::abs(default_without));
      EXPECT_NEAR(user_with, default_with, 1.0E-6 * std::abs(default_with));
      EXPECT_GT(default_without, default_with);
    }
  }
}

// NLOPT 3: the failure ratio at the base (2,400 kip-in with axial loads of
// both signs) of the default curve's points from -0.003 typed in, with and
// without a last point (0.05, 0), equals the default curve's: the design
// diagram counts no concrete tension whatever the curve.
TEST_F(UserConcreteCurve, FailureRatiosAreThoseOfTheDefaultCurve) {
  for (Shape shape : {Shape::round, Shape::rectangle}) {
    for (const char* loads : {"10,0,0,0,0,0", "10,0,-200,0,0,0", "10,0,100,0,0,0"}) {
      SCOPED_TRACE(::testing::Message() << (shape == Shape::round ? "round, " : "rectangle, ") << loads);
      const double by_default = ratio(column(shape, default_curve(true), 3, loads));
      ASSERT_GT(by_default, 0.1);
      EXPECT_NEAR(ratio(column(shape, user_curve(9, kFrom0003, kFrom0003Strains), 3, loads)), by_default, 1.0E-4);
      EXPECT_NEAR(ratio(column(shape, user_curve(10, std::string(kFrom0003) + ",0",
                                                 std::string(kFrom0003Strains) + " 0.05"),
                               3, loads)),
                  by_default, 1.0E-4);
    }
  }
}

}  // namespace
}  // namespace zandor::driver
