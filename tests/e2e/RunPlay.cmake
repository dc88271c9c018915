# Runs one play script headless with a fresh data folder and checks the exit code; with TWICE, runs
# it twice with the same seed and compares the event logs. LANGUAGE is the system language the game
# is started on (English unless given); STORE, a saved-values file the player already has; THEN, a
# second script played after the first on the same data folder, as a restart of the game would
# (on THEN_LANGUAGE, when given).
if(NOT DEFINED EXPECT_EXIT)
    set(EXPECT_EXIT 0)
endif()
if(NOT LANGUAGE)
    set(LANGUAGE English)
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

function(play run script language)
    file(MAKE_DIRECTORY "${OUT}/data-${run}")
    if(DAMAGED_STORE)
        # A store cut off mid-write by a crash, as a player might have after a power cut.
        file(WRITE "${OUT}/data-${run}/saved-values.json" "{\"format\": 1, \"values\": {\"Ep2\": {\"ty")
    endif()
    if(STORE)
        configure_file("${STORE}" "${OUT}/data-${run}/saved-values.json" COPYONLY)
    endif()
    execute_process(
        COMMAND "${GAME}" --headless --play "${script}" --seed 1234 --data-dir "${OUT}/data-${run}"
                --events "${OUT}/events-${run}.jsonl" --system-language ${language}
        WORKING_DIRECTORY "${OUT}"
        RESULT_VARIABLE code
        ERROR_VARIABLE err
        OUTPUT_VARIABLE out)
    file(WRITE "${OUT}/stderr-${run}.txt" "${err}")
    if(NOT code EQUAL EXPECT_EXIT)
        message(FATAL_ERROR "${script}: exit code ${code}, expected ${EXPECT_EXIT}\n${err}")
    endif()
endfunction()

play(1 "${SCRIPT}" ${LANGUAGE})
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
if(THEN)
    if(NOT THEN_LANGUAGE)
        set(THEN_LANGUAGE ${LANGUAGE})
    endif()
    # The second start keeps the first one's saves.
    set(STORE "")
    file(COPY "${OUT}/data-1/" DESTINATION "${OUT}/data-then")
    play(then "${THEN}" ${THEN_LANGUAGE})
endif()
if(TWICE)
    play(2 "${SCRIPT}" ${LANGUAGE})
    file(READ "${OUT}/events-1.jsonl" first)
    file(READ "${OUT}/events-2.jsonl" second)
    if(NOT first STREQUAL second)
        message(FATAL_ERROR "the same seed gave two different event logs: ${OUT}/events-1.jsonl and -2")
    endif()
    if(first STREQUAL "")
        message(FATAL_ERROR "the event log is empty")
    endif()
endif()
