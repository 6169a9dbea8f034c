# Reads every quoted or bracketed include of a folder's files (LISTS names the
# files: `production` and `test_side`) and stops the build on one that climbs
# out of its folder or names an absolute path, which would get past the
# include path that keeps the layers apart, and on a production file that
# includes test support or GoogleTest. Touches STAMP when all hold.
cmake_minimum_required(VERSION 3.25)
include(${LISTS})
set(faults)
foreach(kind IN ITEMS production test_side)
  foreach(f IN LISTS ${kind})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" path "${line}")
      if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/")
        list(APPEND faults "${f}: ${path}: an include may not climb out of its folder or name an absolute path")
      elseif(kind STREQUAL "production" AND path MATCHES "^zandor/[^/]+/testing/|^(gtest|gmock)/")
        list(APPEND faults "${f}: ${path}: a production file may not include test support or GoogleTest")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Include rules broken:\n${text}")
endif()
file(TOUCH ${STAMP})
