# One end-to-end flight: runs the game headless with the autopilot on one normal level and checks
# from the run's report that the level was cleared on the first attempt within the time limit.
#   cmake -DGAME=<jetflight> -DLEVEL=<index> -DNAME=<Level1> -DLIMIT=<seconds> -DWORK=<dir> [-DSKIN=<id>] -P FlyLevel.cmake
# The seed and the coin layout are fixed so the flight is the same on every run.
set(skin_args)
if(DEFINED SKIN)
  set(skin_args --skin ${SKIN})
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${GAME}" --headless --fixed-dt 0.02 --seed 1 --ab Coin=4 --autopilot --level ${LEVEL}
          --quit-after-levels 1 --frames 6000 ${skin_args} --log-level warning --data-dir "${WORK}/data" --report "${WORK}/report.json"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME}: the game exited with ${status}\n${output}")
endif()
if(NOT EXISTS "${WORK}/report.json")
  message(FATAL_ERROR "${NAME}: no report written\n${output}")
endif()
file(READ "${WORK}/report.json" report)
string(JSON count ERROR_VARIABLE error LENGTH "${report}" levels)
if(error OR count LESS 1)
  message(FATAL_ERROR "${NAME}: the report lists no finished level (the run ran out of frames?)\n${report}")
endif()
string(JSON name GET "${report}" levels 0 name)
string(JSON result GET "${report}" levels 0 result)
string(JSON time GET "${report}" levels 0 time)
string(JSON coins GET "${report}" levels 0 coins)
if(NOT name STREQUAL NAME)
  message(FATAL_ERROR "${NAME}: the run played ${name} instead")
endif()
if(NOT result STREQUAL "cleared")
  message(FATAL_ERROR "${NAME}: ${result} after ${time} s")
endif()
if(time GREATER LIMIT)
  message(FATAL_ERROR "${NAME}: cleared, but after ${time} s, over the ${LIMIT} s limit")
endif()
message(STATUS "${NAME}: cleared in ${time} s with ${coins} coins")
