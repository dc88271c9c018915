# vorgatha_add_test(NAME SOURCES a.cpp b.cpp LIBS engine_core ...)
# Builds one GoogleTest program and lets CTest see each test in it. The sanitizer build also runs
# the whole program once in one process, so that faults which cross tests (a handle kept from one
# test's world into the next) show.
function(vorgatha_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        VORGATHA_CONTENT_DIR="${VORGATHA_CONTENT_DIR}"
        VORGATHA_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
    set(test_environment "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "${test_environment}")
    if(VORGATHA_SANITIZE)
        add_test(NAME ${name}.one_process COMMAND ${name})
        set_tests_properties(${name}.one_process PROPERTIES ENVIRONMENT "${test_environment}")
    endif()
endfunction()
