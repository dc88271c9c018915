# vorgatha_add_test(NAME SOURCES a.cpp b.cpp LIBS engine_core ...)
# Builds one GoogleTest program and lets CTest see each test in it.
function(vorgatha_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        VORGATHA_CONTENT_DIR="${VORGATHA_CONTENT_DIR}"
        VORGATHA_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null")
endfunction()
