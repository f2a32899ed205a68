# Same seed, same run: flies one level twice with the autopilot, headless, with the same seed and
# frame time, and checks that the two reports tell the same story of the level (result, time,
# coins, progress, skin): creatures, movers and force fields add nothing that differs between runs.
#   cmake -DGAME=<jetflight> -DLEVEL=<index> -DWORK=<dir> -P SameRun.cmake
file(REMOVE_RECURSE "${WORK}")
set(levels)
foreach(run 1 2)
  execute_process(
    COMMAND "${GAME}" --headless --fixed-dt 0.0166667 --seed 7 --autopilot --level ${LEVEL} --quit-after-levels 1
            --frames 7200 --log-level warning --data-dir "${WORK}/data${run}" --report "${WORK}/report${run}.json"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run}: the game exited with ${status}\n${output}")
  endif()
  file(READ "${WORK}/report${run}.json" report)
  string(JSON level ERROR_VARIABLE error GET "${report}" levels)
  if(error)
    message(FATAL_ERROR "run ${run}: no levels in the report\n${report}")
  endif()
  list(APPEND levels "${level}")
endforeach()
list(GET levels 0 first)
list(GET levels 1 second)
string(JSON same EQUAL "${first}" "${second}")
if(NOT same)
  message(FATAL_ERROR "two runs with the same seed differ:\n${first}\n${second}")
endif()
message(STATUS "the same run twice: ${first}")
