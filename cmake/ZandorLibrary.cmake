# One library per folder: sources in src/, public headers in include/zandor/<name>/,
# GoogleTest sources in tests/. Files are globbed so that adding a file needs no
# edit here.
include(GoogleTest)

set(ZANDOR_ENGINE_LIBS driver fem soil section report)

function(zandor_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${ZANDOR_WARNINGS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  zandor_tests(${name} ${name} ${ARG_TEST_DEPS})
endfunction()

# Test executable <name>_tests from tests/*.cpp, linked to the given libraries.
function(zandor_tests name)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT tests OR NOT ZANDOR_BUILD_TESTS)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name}_tests PRIVATE ${ZANDOR_WARNINGS})
  target_compile_definitions(${name}_tests PRIVATE
    ZANDOR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    ZANDOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ZANDOR_HEADLESS=1"
    DISCOVERY_TIMEOUT 60)
endfunction()

# The engine's libraries call one another both ways (the driver calls the
# solvers, the solvers print through the report), so whatever links them takes
# them as one group.
function(zandor_link_engine target)
  target_link_libraries(${target} PRIVATE
    "$<LINK_GROUP:RESCAN,driver,fem,soil,section,report>" toolkit platform common)
endfunction()
