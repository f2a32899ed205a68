# The rewarded advertisement as a player gets it, with --ab Reward=1 on a fresh install:
#   cmake -DGAME=<jetflight> -DWORK=<dir> [-DSCREEN=OFF] -P RewardRun.cmake
# The reward button shows only when a rewarded advertisement was ready at the level's start, and the
# first one loads after the game has started: the player retries the level (third level, where
# interstitials are due), the button is there on the reloaded level, a tap on it plays the rewarded
# advertisement, and when it ends the level reloads with the hero skin (5) and a timer that counts
# the three minutes down by the wall clock; no interstitial follows.
# Two runs:
# - offscreen (unless SCREEN is OFF) (what the player sees, at a small window to keep software rendering quick): the
#   button before and after the retry, the advertisement's card on screen, the hero level's timer
#   at two moments against the log's wall clock, the hero skin in the report. This run keeps real
#   time (no --fixed-dt): the timer counts wall seconds, and an unpaced run on a fast machine can
#   pass its game seconds in a fraction of the time;
# - headless, with fixed frame times (the pacing): the reward asked for after 30 s of play with an
#   interstitial loaded, so the interstitial rules would show one at the reload if the reward did
#   not hold it back.
# Where to tap comes from headless interface dumps (the layout is the same with and without a window).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(common --seed 1 --level 2 --ab Reward=1 --ab InterstitialLevel=2)

function(run name)
  execute_process(COMMAND "${GAME}" ${common} ${ARGN} --data-dir "${WORK}/${name}" --log-file "${WORK}/${name}.txt"
                          --report "${WORK}/${name}.json"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the game exited with ${status}")
  endif()
endfunction()

# The first object of an interface dump whose path matches `regex`: sets <out>_FOUND, <out>_DRAWN,
# <out>_TEXT and <out>_TAP (its middle as the "X,Y" fractions --tap takes).
function(dump_object file regex out)
  file(READ "${file}" json)
  set(${out}_FOUND FALSE PARENT_SCOPE)
  string(JSON canvases LENGTH "${json}" canvases)
  math(EXPR lastCanvas "${canvases} - 1")
  foreach(c RANGE ${lastCanvas})
    string(JSON objects LENGTH "${json}" canvases ${c} objects)
    if(objects EQUAL 0)
      continue()
    endif()
    math(EXPR lastObject "${objects} - 1")
    foreach(o RANGE ${lastObject})
      string(JSON path GET "${json}" canvases ${c} objects ${o} path)
      if(NOT path MATCHES "${regex}")
        continue()
      endif()
      string(JSON drawn GET "${json}" canvases ${c} objects ${o} drawn)
      string(JSON text ERROR_VARIABLE noText GET "${json}" canvases ${c} objects ${o} text)
      if(noText)
        set(text "")
      endif()
      # Canvas units, y from the bottom; --tap wants fractions with y from the top (in thousandths here).
      foreach(k x y w h)
        string(JSON v GET "${json}" canvases ${c} objects ${o} rect ${k})
        string(REGEX REPLACE "\\..*$" "" ${k} "${v}")
      endforeach()
      string(JSON cw GET "${json}" canvases ${c} width)
      string(JSON ch GET "${json}" canvases ${c} height)
      string(REGEX REPLACE "\\..*$" "" cw "${cw}")
      string(REGEX REPLACE "\\..*$" "" ch "${ch}")
      math(EXPR fx "(${x} * 2 + ${w}) * 500 / ${cw}")
      math(EXPR fy "1000 - (${y} * 2 + ${h}) * 500 / ${ch}")
      set(tap "")
      foreach(f ${fx} ${fy})
        math(EXPR whole "${f} / 1000")
        math(EXPR part "${f} % 1000 + 1000")
        string(SUBSTRING "${part}" 1 3 part)
        list(APPEND tap "${whole}.${part}")
      endforeach()
      list(JOIN tap "," tap)
      set(${out}_FOUND TRUE PARENT_SCOPE)
      set(${out}_DRAWN "${drawn}" PARENT_SCOPE)
      set(${out}_TEXT "${text}" PARENT_SCOPE)
      set(${out}_TAP "${tap}" PARENT_SCOPE)
      return()
    endforeach()
  endforeach()
endfunction()

# Milliseconds since midnight of a log line's "HH:MM:SS.mmm" stamp.
function(log_ms line out)
  if(NOT line MATCHES "^([0-9][0-9]):([0-9][0-9]):([0-9][0-9])\\.([0-9][0-9][0-9]) ")
    message(FATAL_ERROR "no time stamp on the log line: ${line}")
  endif()
  set(parts ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
  # Leading zeros would read as octal.
  foreach(i 1 2 3 4)
    list(POP_FRONT parts part)
    string(REGEX REPLACE "^0+([0-9])" "\\1" t${i} "${part}")
  endforeach()
  math(EXPR ms "((${t1} * 60 + ${t2}) * 60 + ${t3}) * 1000 + ${t4}")
  set(${out} ${ms} PARENT_SCOPE)
endfunction()

# The first line of a log that matches `regex`.
function(log_line name regex out)
  file(STRINGS "${WORK}/${name}.txt" lines REGEX "${regex}")
  if(NOT lines)
    message(FATAL_ERROR "${name}: no log line matches \"${regex}\"")
  endif()
  list(GET lines 0 first)
  set(${out} "${first}" PARENT_SCOPE)
endfunction()

# The report's attempts must be: the retried level, the level the reward reloaded, the hero's retried level.
function(expect_attempts name)
  file(READ "${WORK}/${name}.json" report)
  string(JSON count LENGTH "${report}" levels)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "${name}: ${count} attempts ended, not 3 (retry, reward, retry)\n${report}")
  endif()
  foreach(i 0 1 2)
    string(JSON level${i} GET "${report}" levels ${i} name)
    string(JSON result${i} GET "${report}" levels ${i} result)
    string(JSON skin${i} GET "${report}" levels ${i} skin)
  endforeach()
  if(NOT "${level0}/${level1}/${level2}" STREQUAL "Level3/Level3/Level3" OR
     NOT "${result0}/${result1}/${result2}" STREQUAL "left/left/left")
    message(FATAL_ERROR "${name}: the level did not just reload each time\n${report}")
  endif()
  if(skin0 EQUAL 5 OR skin1 EQUAL 5 OR NOT skin2 EQUAL 5)
    message(FATAL_ERROR "${name}: skins ${skin0}, ${skin1}, ${skin2}: the hero (5) must come with the reward only\n${report}")
  endif()
endfunction()

# The stand-in's records: the rewarded advertisement shown and its reward granted, never an
# interstitial shown, the rewarded impression paid.
function(expect_rewarded_only name)
  file(STRINGS "${WORK}/${name}/analytics/ads.jsonl" ads)
  foreach(kind show reward closed)
    set(lines "${ads}")
    list(FILTER lines INCLUDE REGEX "\"kind\":\"${kind}\".*\"format\":\"rewarded\"")
    list(LENGTH lines n)
    if(NOT n EQUAL 1)
      message(FATAL_ERROR "${name}: ${n} rewarded \"${kind}\" records, not 1")
    endif()
  endforeach()
  set(lines "${ads}")
  list(FILTER lines INCLUDE REGEX "\"kind\":\"show\".*\"format\":\"interstitial\"")
  if(lines)
    message(FATAL_ERROR "${name}: an interstitial was shown: ${lines}")
  endif()
  file(STRINGS "${WORK}/${name}/analytics/events.jsonl" events REGEX "\"event\":\"dv_revenue\"")
  set(rewarded "${events}")
  list(FILTER rewarded INCLUDE REGEX "\"rewarded\"")
  list(FILTER events INCLUDE REGEX "\"interstitial\"")
  if(NOT rewarded OR events)
    message(FATAL_ERROR "${name}: the revenue events are wrong (rewarded: ${rewarded}; interstitial: ${events})")
  endif()
  file(STRINGS "${WORK}/${name}.txt" shown REGEX "ads: showing the interstitial")
  if(shown)
    message(FATAL_ERROR "${name}: ${shown}")
  endif()
endfunction()

# ---- where the retry and reward buttons are ----
set(view "^Canvas/UIViewRoot/[A-Za-z0-9]+")
run(scout --headless --fixed-dt 0.02 --seconds 2.5 --ui-dump "${WORK}/scout-first.json")
dump_object("${WORK}/scout-first.json" "${view}/Retry$" retry)
dump_object("${WORK}/scout-first.json" "${view}/Reward$" reward)
if(NOT retry_FOUND OR reward_FOUND)
  message(FATAL_ERROR "the first level start: a retry button (${retry_FOUND}) and no reward button (${reward_FOUND}), "
                      "since no rewarded advertisement is ready yet")
endif()
run(scout2 --headless --fixed-dt 0.02 --seconds 3.5 --tap 3:${retry_TAP} --ui-dump "${WORK}/scout-second.json")
dump_object("${WORK}/scout-second.json" "${view}/Reward$" reward)
if(NOT reward_FOUND OR NOT reward_DRAWN)
  message(FATAL_ERROR "the retried level shows no reward button although the rewarded advertisement was ready")
endif()

# ---- what the player sees (SCREEN=OFF leaves it out) ----
if(NOT DEFINED SCREEN OR SCREEN)
  # The retry at 3 s, the reward at 3.5 s; the rewarded advertisement lasts 8 s and closes by itself
  # 3 s later (about 14.6 s); the hero level is looked at 1 and 6 s after that, then retried.
  set(ENV{SDL_VIDEODRIVER} offscreen)
  unset(ENV{DISPLAY})
  run(screen --width 270 --height 480 --seconds 21.5 --tap 3:${retry_TAP} --tap 3.5:${reward_TAP} --tap 21:${retry_TAP}
      --ui-dump-at 3.4:${WORK}/offer.json --ui-dump-at 8:${WORK}/ad.json --screenshot-at 8:${WORK}/ad.png
      --ui-dump-at 15.6:${WORK}/hero-a.json --ui-dump-at 20.6:${WORK}/hero-b.json
      --screenshot-at 20.6:${WORK}/hero.png)
  dump_object("${WORK}/offer.json" "${view}/Reward$" offer)
  if(NOT offer_DRAWN)
    message(FATAL_ERROR "screen: no reward button on the retried level")
  endif()
  dump_object("${WORK}/ad.json" "^AdScreens/FullScreenAd/Card$" card)
  dump_object("${WORK}/ad.json" "^AdScreens/FullScreenAd/RewardIn$" rewardIn)
  if(NOT card_DRAWN OR NOT rewardIn_TEXT MATCHES "^Reward in [0-9]+ s$")
    message(FATAL_ERROR "screen: the rewarded advertisement's card is not on screen (card ${card_DRAWN}, \"${rewardIn_TEXT}\")")
  endif()
  log_line(screen "screenshot: .*ad\\.png at" shot)

  log_line(screen "ads: the rewarded advertisement was closed" closed)
  log_ms("${closed}" rewardMs)
  set(previous "")
  foreach(moment a b)
    dump_object("${WORK}/hero-${moment}.json" "${view}/RewardTimer/Text$" timer)
    dump_object("${WORK}/hero-${moment}.json" "${view}/Reward$" button)
    if(NOT timer_DRAWN OR NOT timer_TEXT MATCHES "^([0-9]):([0-5][0-9])$" OR button_FOUND)
      message(FATAL_ERROR "screen: the hero level shows no reward timer (\"${timer_TEXT}\"), or the reward button")
    endif()
    set(minutes ${CMAKE_MATCH_1})
    string(REGEX REPLACE "^0([0-9])" "\\1" seconds "${CMAKE_MATCH_2}")
    math(EXPR left "${minutes} * 60 + ${seconds}")
    log_line(screen "ui dump: .*hero-${moment}\\.json at" dumped)
    log_ms("${dumped}" dumpMs)
    math(EXPR elapsedMs "(${dumpMs} - ${rewardMs} + 86400000) % 86400000")  # across midnight too
    # The timer shows the whole seconds left of 180 counted from the reward, which is taken a frame
    # or so after the close: within a second and a half of the wall clock.
    math(EXPR offMs "${left} * 1000 + ${elapsedMs} - 180000")
    if(offMs GREATER 1500 OR offMs LESS -1500)
      message(FATAL_ERROR "screen: the timer read ${timer_TEXT} ${elapsedMs} ms after the reward")
    endif()
    # Five seconds of real time apart.
    if(previous AND NOT left LESS previous)
      message(FATAL_ERROR "screen: the timer stayed at ${timer_TEXT}")
    endif()
    set(previous ${left})
    message(STATUS "screen: the timer read ${timer_TEXT} ${elapsedMs} ms after the reward")
  endforeach()
  expect_rewarded_only(screen)
  expect_attempts(screen)
endif()

# ---- the pacing: an interstitial is due when the reward is asked for ----
# The reward at 31 s of play, with the interstitial loaded since about 4 s; the advertisement closes
# by itself at about 42 s (headless runs have no card to tap) and the hero level is retried at 44 s.
run(pacing --headless --fixed-dt 0.02 --seconds 45 --tap 3:${retry_TAP} --tap 31:${reward_TAP} --tap 44:${retry_TAP}
    --ui-dump "${WORK}/pacing-end.json")
file(STRINGS "${WORK}/pacing/analytics/ads.jsonl" loaded REGEX "\"kind\":\"loaded\".*\"format\":\"interstitial\"")
if(NOT loaded)
  message(FATAL_ERROR "pacing: no interstitial was ready, so none could have followed")
endif()
expect_rewarded_only(pacing)
expect_attempts(pacing)
dump_object("${WORK}/pacing-end.json" "${view}/RewardTimer/Text$" timer)
if(NOT timer_DRAWN OR NOT timer_TEXT MATCHES "^[0-9]:[0-5][0-9]$")
  message(FATAL_ERROR "pacing: the hero level shows no reward timer (\"${timer_TEXT}\")")
endif()
message(STATUS "the reward button, the rewarded advertisement, the hero and the timer: as expected")
