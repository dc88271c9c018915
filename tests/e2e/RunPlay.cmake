# Runs one play script headless with a fresh data folder and checks the exit code, and with
# EXPECT_MESSAGE that standard error matches it; with VERBOSE, runs it with --verbose; with TWICE,
# runs it twice with the same seed and compares the event logs; with THEN, runs that second script
# afterwards in a fresh process on the same data folder, as a player who starts the game again;
# with BUILT_NAVMESH, checks that no scene had to bake its navigation mesh (the build baked them
# all). CONTENT gives another content folder (one that adds fixture scenes to the game's).
# LANGUAGE is the system language the game starts on (English unless given), THEN_LANGUAGE the one
# the second start of THEN finds; STORE is a saved-values file the player has at the first start.
if(NOT DEFINED EXPECT_EXIT)
    set(EXPECT_EXIT 0)
endif()
if(NOT LANGUAGE)
    set(LANGUAGE English)
endif()
if(NOT THEN_LANGUAGE)
    set(THEN_LANGUAGE ${LANGUAGE})
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

set(content_args)
if(DEFINED CONTENT)
    set(content_args --content "${CONTENT}")
endif()

function(play run)
    set(script "${SCRIPT}")
    if(ARGC GREATER 1)
        set(script "${ARGV1}")
    endif()
    set(language ${LANGUAGE})
    if(ARGC GREATER 2)
        set(language ${ARGV2})
    endif()
    file(MAKE_DIRECTORY "${OUT}/data-${run}")
    if(DAMAGED_STORE)
        # A store cut off mid-write by a crash, as a player might have after a power cut.
        file(WRITE "${OUT}/data-${run}/saved-values.json" "{\"format\": 1, \"values\": {\"Ep2\": {\"ty")
    endif()
    if(STORE AND run STREQUAL "1")
        configure_file("${STORE}" "${OUT}/data-${run}/saved-values.json" COPYONLY)
    endif()
    set(verbose)
    if(VERBOSE)
        set(verbose --verbose)
    endif()
    # The sanitizer build's leak checker now and then crashes itself as a process that drew with
    # Mesa's software driver ends ("Tracer caught signal 11"): it reads a thread-local block of the
    # driver that is no longer there, and whether it does depends on the layout of the process
    # (its folders' names included). The script then runs again from the same data folder without
    # the leak check, keeping the address checks.
    set(data "${OUT}/data-${run}")
    file(REMOVE_RECURSE "${data}.before")
    file(COPY "${data}/" DESTINATION "${data}.before")
    set(without_leak_check)
    foreach(attempt first again)
        execute_process(
            COMMAND "${CMAKE_COMMAND}" -E env ${without_leak_check}
                    "${GAME}" --headless --play "${script}" --seed 1234 --data-dir "${data}"
                    --events "${OUT}/events-${run}.jsonl" --system-language ${language}
                    ${content_args} ${verbose}
            WORKING_DIRECTORY "${OUT}"
            RESULT_VARIABLE code
            ERROR_VARIABLE err
            OUTPUT_VARIABLE out)
        if(code EQUAL EXPECT_EXIT OR NOT err MATCHES "Tracer caught signal"
           OR NOT err MATCHES "LeakSanitizer has encountered a fatal error")
            break()
        endif()
        message(STATUS "${script}: the leak checker crashed as the game ended; again without it")
        file(REMOVE_RECURSE "${data}")
        file(COPY "${data}.before/" DESTINATION "${data}")
        set(without_leak_check LSAN_OPTIONS=detect_leaks=0)
    endforeach()
    file(REMOVE_RECURSE "${data}.before")
    file(WRITE "${OUT}/stderr-${run}.txt" "${err}")
    if(NOT code EQUAL EXPECT_EXIT)
        message(FATAL_ERROR "${script}: exit code ${code}, expected ${EXPECT_EXIT}\n${err}")
    endif()
    if(EXPECT_MESSAGE AND NOT err MATCHES "${EXPECT_MESSAGE}")
        message(FATAL_ERROR "${script}: standard error does not match \"${EXPECT_MESSAGE}\":\n${err}")
    endif()
endfunction()

play(1)
if(BUILT_NAVMESH)
    file(GLOB baked "${OUT}/data-1/navigation-cache/*")
    if(baked)
        message(FATAL_ERROR "a scene baked its navigation mesh at run time instead of reading the "
                            "one the build baked (tools/navbake): ${baked}")
    endif()
endif()
if(DEFINED THEN)
    # The same data folder: what a restart of the game finds.
    file(RENAME "${OUT}/data-1" "${OUT}/data-2")
    play(2 "${THEN}" ${THEN_LANGUAGE})
endif()
if(DAMAGED_STORE)
    file(GLOB aside "${OUT}/data-1/saved-values.json.corrupt-*")
    if(NOT aside)
        message(FATAL_ERROR "the damaged store was not set aside")
    endif()
    file(READ "${OUT}/stderr-1.txt" err)
    if(NOT err MATCHES "saved-values.json")
        message(FATAL_ERROR "the damage was not logged:\n${err}")
    endif()
endif()
if(TWICE)
    play(2)
    file(READ "${OUT}/events-1.jsonl" first)
    file(READ "${OUT}/events-2.jsonl" second)
    if(NOT first STREQUAL second)
        message(FATAL_ERROR "the same seed gave two different event logs: ${OUT}/events-1.jsonl and -2")
    endif()
    if(first STREQUAL "")
        message(FATAL_ERROR "the event log is empty")
    endif()
endif()
