# One library per folder: sources in src/, public headers in include/zandor/<name>/,
# GoogleTest sources in tests/. Files are globbed so that adding a file needs no
# edit here. DEPS are the libraries it may use (and its users see); nothing else
# is on its include path, so an include from a library not named fails to build.
# The test executable links the library and TEST_DEPS only.
include(GoogleTest)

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
  zandor_header_check(${name})
  zandor_tests(${name} ${name} ${ARG_TEST_DEPS})
endfunction()

# <name>_header_check compiles each public header alone in a file of its own
# against the library and its DEPS only: a header that misses an include, or
# uses a library the CMakeLists does not name, fails the build.
function(zandor_header_check name)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/zandor/${name}/*.h)
  if(NOT headers)
    return()
  endif()
  set(srcs)
  foreach(h IN LISTS headers)
    get_filename_component(base ${h} NAME_WE)
    set(src ${CMAKE_CURRENT_BINARY_DIR}/header_check/${base}.cpp)
    file(CONFIGURE OUTPUT ${src} CONTENT "#include \"zandor/${name}/${base}.h\"\n")
    list(APPEND srcs ${src})
  endforeach()
  add_library(${name}_header_check OBJECT ${srcs})
  target_link_libraries(${name}_header_check PRIVATE ${name})
  target_compile_options(${name}_header_check PRIVATE ${ZANDOR_WARNINGS})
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
