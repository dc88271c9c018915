# Runs `vorgatha --check-content` as a maintainer would, on the shipped content or on a copy of it
# with one fault put in, and checks the exit code and the one problem it must print.
#   -DGAME=... -DCONTENT=... -DOUT=...
#   nothing more:                    the content must pass
#   -DDROP_TERM=T -DSCENE=S -DUSE=U: T taken out of every translation table; the check must name
#                                    T and its use U ("/Doors/Front door: Doors.itemName") in S
#   -DUNTAG=T -DPREFAB=P -DSCENE=S -DUSE=U: the tag T taken off prefab P; the check must name the
#                                    scene S, the seeker U ("/HUD: HUDManager") and the tag
#   -DPROBLEMS=N:                    the fault shows as N problems (1 unless told; a prefab that
#                                    both episodes hold is one problem in each)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/data")
set(content "${CONTENT}")

if(DEFINED DROP_TERM OR DEFINED UNTAG)
    file(COPY "${CONTENT}/" DESTINATION "${OUT}/content")
    set(content "${OUT}/content")
endif()
if(DEFINED DROP_TERM)
    file(GLOB tables "${content}/translations/*.json")
    foreach(table ${tables})
        file(READ "${table}" json)
        string(JSON json ERROR_VARIABLE missing REMOVE "${json}" "${DROP_TERM}")
        file(WRITE "${table}" "${json}")
    endforeach()
    set(expect "term '${DROP_TERM}' has no text in any table[^\n]*scenes/${SCENE}\\.json:[0-9]+: ${USE}")
endif()
if(DEFINED UNTAG)
    set(file "${content}/prefabs/${PREFAB}.json")
    file(READ "${file}" json)
    string(REPLACE "\"tag\": \"${UNTAG}\"" "\"tag\": \"Untagged\"" untagged "${json}")
    if(untagged STREQUAL json)
        message(FATAL_ERROR "${file} has no \"tag\": \"${UNTAG}\" to take away")
    endif()
    file(WRITE "${file}" "${untagged}")
    set(expect "scenes/${SCENE}\\.json:[0-9]+: ${USE} looks for the object tagged \"${UNTAG}\" when it starts, but the scene ${SCENE} has none")
endif()

execute_process(
    COMMAND "${GAME}" --check-content --content "${content}" --data-dir "${OUT}/data"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
file(WRITE "${OUT}/stdout.txt" "${out}")
if(NOT DEFINED expect)
    if(NOT code EQUAL 0 OR NOT out MATCHES "content: no problems")
        message(FATAL_ERROR "the shipped content fails its check (exit code ${code}):\n${out}${err}")
    endif()
    return()
endif()
if(NOT code EQUAL 1)
    message(FATAL_ERROR "exit code ${code}, expected 1:\n${out}${err}")
endif()
if(NOT out MATCHES "${expect}")
    message(FATAL_ERROR "the check did not say\n  ${expect}\nbut:\n${out}")
endif()
if(NOT DEFINED PROBLEMS)
    set(PROBLEMS 1)
endif()
set(problems "${PROBLEMS} problems")
if(PROBLEMS EQUAL 1)
    set(problems "1 problem")
endif()
if(NOT out MATCHES "content: ${problems}\n")
    message(FATAL_ERROR "one fault, but not ${problems}:\n${out}")
endif()
