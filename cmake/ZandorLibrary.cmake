# One library per folder: sources in src/, public headers in include/zandor/<name>/,
# GoogleTest sources in tests/. Files are globbed so that adding a file needs no
# edit here. DEPS are the libraries it may use (and its users see); nothing else
# is on its include path, so an include from a library not named fails to build.
# The test executable links the library and TEST_DEPS only, with the test
# support of those libraries and of everything they use.
#
# Test support that the tests of other libraries share lives apart from the
# library, in testing/include/zandor/<name>/testing/, as the target
# <name>_testing: only test programs (zandor_test_program) may link it, and
# the build refuses a program that is not a test but sees a testing header, a
# test that reaches into another library's tests or private sources, and any
# include that climbs out of its folder ("../").
include(GoogleTest)

function(zandor_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "_testing$")
      message(FATAL_ERROR "${name}: a library cannot use test support (${dep})")
    endif()
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${ZANDOR_WARNINGS} ${ZANDOR_LIBRARY_OPTIONS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  zandor_include_rules(${name})
  zandor_header_check(${name} ${name} ${CMAKE_CURRENT_SOURCE_DIR}/include zandor/${name})
  zandor_testing_part(${name} ${ARG_DEPS})
  zandor_tests(${name} ${name} ${ARG_TEST_DEPS})
endfunction()

# <name>_header_check compiles each public header alone in a file of its own
# against the library and its DEPS only: a header that misses an include, or
# uses a library the CMakeLists does not name, fails the build. The sanitizer
# build leaves it out (ZANDOR_HEADER_CHECK=OFF): the normal build has made it.
function(zandor_header_check check target root prefix)
  file(GLOB headers CONFIGURE_DEPENDS ${root}/${prefix}/*.h)
  if(NOT headers OR NOT ZANDOR_HEADER_CHECK)
    return()
  endif()
  set(srcs)
  foreach(h IN LISTS headers)
    get_filename_component(base ${h} NAME_WE)
    set(src ${CMAKE_CURRENT_BINARY_DIR}/${check}_header_check/${base}.cpp)
    file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${prefix}/${base}.h\"\n")
    list(APPEND srcs ${src})
  endforeach()
  add_library(${check}_header_check OBJECT ${srcs})
  target_link_libraries(${check}_header_check PRIVATE ${target})
  target_compile_options(${check}_header_check PRIVATE ${ZANDOR_WARNINGS})
endfunction()

# The test support a library's tests may use: its own <name>_testing and that
# of every library it uses, recorded for the libraries above it.
function(zandor_testing_part name)
  set(support)
  foreach(dep IN LISTS ARGN)
    get_property(dep_support GLOBAL PROPERTY ZANDOR_TEST_SUPPORT_${dep})
    list(APPEND support ${dep_support})
  endforeach()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/testing/include)
  if(EXISTS ${dir} AND ZANDOR_BUILD_TESTING_PARTS)
    add_library(${name}_testing INTERFACE)
    target_include_directories(${name}_testing INTERFACE ${dir})
    target_link_libraries(${name}_testing INTERFACE ${name} ${support} GTest::gtest)
    zandor_header_check(${name}_testing ${name}_testing ${dir} zandor/${name}/testing)
    list(PREPEND support ${name}_testing)
  endif()
  list(REMOVE_DUPLICATES support)
  set_property(GLOBAL PROPERTY ZANDOR_TEST_SUPPORT_${name} ${support})
endfunction()

# Marks a program as a test (a test executable, a window check, a fuzz target
# or a benchmark): it may link test support and its own folder's tests, and
# links the test support of the given libraries.
function(zandor_test_program target)
  set_property(TARGET ${target} PROPERTY ZANDOR_TEST_PROGRAM ON)
  set(support)
  foreach(lib IN LISTS ARGN)
    get_property(lib_support GLOBAL PROPERTY ZANDOR_TEST_SUPPORT_${lib})
    list(APPEND support ${lib_support})
  endforeach()
  list(REMOVE_DUPLICATES support)
  if(support)
    target_link_libraries(${target} PRIVATE ${support})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZANDOR_TEST_PROGRAMS ${target})
endfunction()

# Test executable <name>_tests from tests/*.cpp, linked to the given libraries
# and their test support; the library's own private headers (src/) are on its
# include path, no other library's.
function(zandor_tests name)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT tests OR NOT ZANDOR_BUILD_TESTS)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  zandor_test_program(${name}_tests ${ARGN})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  endif()
  target_compile_options(${name}_tests PRIVATE ${ZANDOR_WARNINGS})
  zandor_test_paths(${name}_tests ${tests})
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ZANDOR_HEADLESS=1"
    DISCOVERY_TIMEOUT 60)
endfunction()

# ZANDOR_TEST_DATA (the folder's tests/data) and ZANDOR_SOURCE_DIR, given to
# the test sources that use them (or include a header of their folder that
# does) and to no other: the paths differ from one clone to the next, and a
# source compiled without them is the same in every clone, so the compiler
# cache serves it to the next clone. A source that uses them unseen fails to
# compile; it is never built with a stale path.
function(zandor_test_paths target)
  set(users)
  foreach(f IN LISTS ARGN)
    get_filename_component(dir ${f} DIRECTORY)
    set(pending ${f})
    set(seen ${f})
    set(uses OFF)
    while(pending AND NOT uses)
      list(POP_FRONT pending g)
      file(STRINGS ${g} lines REGEX "ZANDOR_TEST_DATA|ZANDOR_SOURCE_DIR|#include \"")
      foreach(line IN LISTS lines)
        if(line MATCHES "ZANDOR_TEST_DATA|ZANDOR_SOURCE_DIR")
          set(uses ON)
        elseif(line MATCHES "#include \"([^\"/]+)\"")
          set(local ${dir}/${CMAKE_MATCH_1})
          if(EXISTS ${local} AND NOT local IN_LIST seen)
            list(APPEND seen ${local})
            list(APPEND pending ${local})
          endif()
        endif()
      endforeach()
    endwhile()
    if(uses)
      list(APPEND users ${f})
    endif()
  endforeach()
  if(NOT users)
    return()
  endif()
  set_property(SOURCE ${users} APPEND PROPERTY COMPILE_DEFINITIONS
    ZANDOR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    ZANDOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Before the library is compiled, every include of its folder is read: none
# may climb out of its folder or name an absolute path, and no production
# source (src/, include/) may include a testing header. Run again whenever
# one of the files changes.
function(zandor_include_rules name)
  set(root ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE production CONFIGURE_DEPENDS ${root}/src*/*.cpp ${root}/src*/*.h ${root}/include/*.h)
  file(GLOB programs CONFIGURE_DEPENDS ${root}/*.cpp)
  file(GLOB_RECURSE test_side CONFIGURE_DEPENDS ${root}/tests*/*.cpp ${root}/tests*/*.h
       ${root}/testing/*.h ${root}/fuzz/*.cpp ${root}/fuzz/*.h)
  list(APPEND production ${programs})
  set(lists ${CMAKE_CURRENT_BINARY_DIR}/${name}_include_rules.cmake)
  file(CONFIGURE OUTPUT ${lists} CONTENT "set(production \"${production}\")\nset(test_side \"${test_side}\")\n")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_include_rules.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLISTS=${lists} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/ZandorIncludeRules.cmake
    DEPENDS ${production} ${test_side} ${lists} ${PROJECT_SOURCE_DIR}/cmake/ZandorIncludeRules.cmake
    COMMENT "Include rules of ${name}" VERBATIM)
  add_custom_target(${name}_include_rules DEPENDS ${stamp})
  add_dependencies(${name} ${name}_include_rules)
endfunction()

# Called once at the end of the configuration: no program but a test links
# test support or has a tests or testing folder on its include path, and no
# test has another folder's tests, testing or private sources (src*) on it.
function(zandor_check_test_support)
  get_property(programs GLOBAL PROPERTY ZANDOR_TEST_PROGRAMS)
  zandor_all_targets(targets ${PROJECT_SOURCE_DIR})
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY" OR t MATCHES "_testing$|_testing_header_check$")
      continue()
    endif()
    get_target_property(own ${t} SOURCE_DIR)
    file(RELATIVE_PATH own ${PROJECT_SOURCE_DIR} ${own})
    get_target_property(all_dirs ${t} INCLUDE_DIRECTORIES)
    get_target_property(links ${t} LINK_LIBRARIES)
    # The folders of the tree on its include path, relative to the tree.
    set(dirs)
    foreach(d IN LISTS all_dirs)
      string(FIND "${d}/" "${PROJECT_SOURCE_DIR}/" at)
      if(at EQUAL 0)
        file(RELATIVE_PATH d ${PROJECT_SOURCE_DIR} ${d})
        list(APPEND dirs "/${d}")
      endif()
    endforeach()
    if(t IN_LIST programs)
      foreach(d IN LISTS dirs)
        string(FIND "${d}/" "/${own}/" at)
        if(d MATCHES "/(tests[^/]*|testing|src[^/]*)(/|$)" AND NOT at EQUAL 0)
          message(FATAL_ERROR "${t}: a test cannot include another folder's tests or private sources (${d})")
        endif()
      endforeach()
    else()
      foreach(d IN LISTS dirs)
        if(d MATCHES "/(tests[^/]*|testing)(/|$)")
          message(FATAL_ERROR "${t}: only a test may include test support (${d})")
        endif()
      endforeach()
      foreach(l IN LISTS links)
        if(l MATCHES "_testing$|^GTest::")
          message(FATAL_ERROR "${t}: only a test may link ${l}")
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()

function(zandor_all_targets out dir)
  get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS subdirs)
    zandor_all_targets(below ${s})
    list(APPEND here ${below})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()
