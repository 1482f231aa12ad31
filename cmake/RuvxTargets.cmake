# Source lists are globbed per folder so that a new member family or window is one new file,
# with no list to keep in step. Tests sit beside the code as *_test.cpp.

# ruvx_sources(<out-var> <dir>...): the .cpp and .h files of the folders, tests left out. The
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

# ruvx_tests(<name> DIRS <dir>... LIBS <lib>...): one test program for the *_test.cpp files of
# the folders, each test case registered with CTest.
function(ruvx_tests name)
  if(NOT RUVX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "DIRS;LIBS" ${ARGN})
  set(tests)
  foreach(dir ${T_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    list(APPEND tests ${found})
  endforeach()
  if(NOT tests)
    return()
  endif()
  add_executable(${name} ${tests})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE RUVX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
