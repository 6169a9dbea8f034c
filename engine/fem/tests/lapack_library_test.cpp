#include <gtest/gtest.h>

#include <string>

#include "zandor/fem/dense_symmetric_inverse.h"

namespace zandor::fem {
namespace {

// What the loader says of the engine's own library (installed wherever the
// tests run, as the build needs it), of a library that is not there and of
// one that loads but holds no LAPACK (the C maths library every process has).
TEST(LapackLibrary, LoadsTheEnginesLibraryAndSaysWhyAnotherCannotServe) {
  EXPECT_EQ(std::string(lapack_library()), "libopenblas.so.0");
  EXPECT_EQ(lapack_load_failure(), "");
  EXPECT_EQ(lapack_load_failure(lapack_library()), "");

  const std::string absent = "libzandor-no-such-lapack.so.0";
  const std::string why = lapack_load_failure(absent);
  EXPECT_NE(why.find(absent), std::string::npos) << why;
  EXPECT_NE(why.find("No such file"), std::string::npos) << why;

  EXPECT_EQ(lapack_load_failure("libm.so.6"), "libm.so.6 has no LAPACK routine dpotrf");
}

}  // namespace
}  // namespace zandor::fem
