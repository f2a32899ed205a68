# The game headless with the desktop advertisement stand-in, four levels flown by the autopilot:
#   cmake -DGAME=<jetflight> -DADS=fill|nofill -DWORK=<dir> -P AdsRun.cmake
# fill: an interstitial is paid once the level index has reached 2 ("dv_revenue" with the
# placement "interstitial" in the analytics log, an ad_revenue record in the attribution log).
# nofill: the interstitial's loads back off with growing waits and the due interstitials are
# reported as not ready.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${GAME}" --headless --fixed-dt 0.02 --seed 1 --autopilot --ads ${ADS} --quit-after-levels 4
          --frames 20000 --data-dir "${WORK}/data" --log-file "${WORK}/log.txt"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--ads ${ADS}: the game exited with ${status}")
endif()
file(STRINGS "${WORK}/data/analytics/events.jsonl" events)
file(STRINGS "${WORK}/data/analytics/attribution.jsonl" attribution)
file(STRINGS "${WORK}/log.txt" log)

set(levelEnds 0)
set(paidAfter -1)
set(notReady 0)
foreach(line IN LISTS events)
  if(line MATCHES "\"event\":\"level_end\"")
    math(EXPR levelEnds "${levelEnds} + 1")
  elseif(line MATCHES "\"event\":\"dv_revenue\".*\"interstitial\"" AND paidAfter EQUAL -1)
    set(paidAfter ${levelEnds})
  elseif(line MATCHES "\"event\":\"dv_interstitial_not_ready\"")
    math(EXPR notReady "${notReady} + 1")
  endif()
endforeach()

if(ADS STREQUAL "fill")
  if(paidAfter LESS 2)
    message(FATAL_ERROR "no interstitial revenue after the level index reached 2 (first after ${paidAfter} levels)")
  endif()
  list(FILTER attribution INCLUDE REGEX "\"kind\":\"ad_revenue\".*\"revenue\":0.0125")
  if(NOT attribution)
    message(FATAL_ERROR "no interstitial revenue record in the attribution log")
  endif()
else()
  set(waits "")
  foreach(line IN LISTS log)
    if(line MATCHES "Interstitial Load Failed: [0-9]+ t=([0-9]+)")
      list(APPEND waits ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(SUBLIST waits 0 4 first)
  if(NOT first STREQUAL "2;4;8;16")
    message(FATAL_ERROR "the back-off waits were ${waits}, not 2, 4, 8, 16 ...")
  endif()
  if(notReady LESS 1 OR NOT paidAfter EQUAL -1)
    message(FATAL_ERROR "${notReady} not-ready reports, interstitial revenue after ${paidAfter} levels")
  endif()
endif()
message(STATUS "--ads ${ADS}: as expected")
