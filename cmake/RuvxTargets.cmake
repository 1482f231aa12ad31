# Source lists are globbed per folder so that a new member family or window is one new file,
# with no list to keep in step. Tests sit beside the code as *_test.cpp.

# ruvx_sources(<out-var> <dir>...): the .cpp and .h files of the folders, tests and fuzz targets left out. The
# headers are listed too, so that a new window class is seen by Qt's moc in an existing build.
function(ruvx_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(FILTER found EXCLUDE REGEX "(_test\\.cpp|_fuzz\\.cpp|Test[A-Za-z]*\\.h)$")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# ruvx_tests(<name> [OWN_MAIN] DIRS <dir>... LIBS <lib>...): one test program for the *_test.cpp
# files of the folders, each test case registered with CTest. With OWN_MAIN the program's main is
# one of its own sources instead of GoogleTest's.
function(ruvx_tests name)
  if(NOT RUVX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "OWN_MAIN" "" "DIRS;LIBS" ${ARGN})
  set(tests)
  foreach(dir ${T_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    list(APPEND tests ${found})
  endforeach()
  if(NOT tests)
    return()
  endif()
  # Every test program keeps its temporary files in a folder of its own (TestTemporaryRoot.cpp).
  add_executable(${name} ${tests} ${PROJECT_SOURCE_DIR}/platform/TestTemporaryRoot.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE RUVX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# ruvx_fuzz(<name> FUZZER <X_fuzz.cpp> [SOURCES <file>...] [LIBS <lib>...]): a libFuzzer target
# for one reader of files a user can be handed, made only in a fuzzing build (RUVX_FUZZ) from the
# fuzzer, the sources it reads through and their libraries. Its seed corpus is the folder beside
# the fuzzer named like it without ".cpp" (X_fuzz/). scripts/fuzz builds every target and runs
# each over its corpus.
function(ruvx_fuzz name)
  if(NOT RUVX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "FUZZER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_FUZZER} ${F_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${name})
  get_filename_component(folder ${F_FUZZER} ABSOLUTE)
  string(REGEX REPLACE "\\.cpp$" "" corpus ${folder})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "The fuzz target ${name} has no seed corpus folder ${corpus}")
  endif()
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${name} ${corpus}\n")
endfunction()
