# The game executable as a player starts it, on a fresh data folder: the first launch must
# reach level 1 and write its screenshot, a second launch must open the home screen, and
# neither may log an error; the state line printed on exit says the same. Run by ctest:
#   cmake -DGAME=build/bubblegame -DWORK=build/launch_check -P cmake/GameLaunchCheck.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(launch name)
  execute_process(
    COMMAND "${GAME}" --headless --frames 400 --ShowLogType=4 "--PrefsFile=${WORK}/prefs.db"
            "--screenshot=${WORK}/${name}.png"
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: the game exited with ${rc}\n${out}${err}")
  endif()
  if("${out}${err}" MATCHES "\\| Error \\|")
    message(FATAL_ERROR "${name}: the game logged an error\n${out}${err}")
  endif()
  if(NOT EXISTS "${WORK}/${name}.png")
    message(FATAL_ERROR "${name}: no screenshot written")
  endif()
  # The state line the game prints on exit.
  string(REGEX MATCH "state [^\n]*" state "${out}")
  if(NOT state MATCHES " scene=[A-Za-z]+ screen=[A-Za-z]+ window=[0-9]+x[0-9]+ level=[0-9]+ .*moves=-?[0-9]+ score=[0-9]+")
    message(FATAL_ERROR "${name}: no state line on exit\n${out}")
  endif()
  set(state "${state}" PARENT_SCOPE)
endfunction()

launch(first_launch)
if(NOT state MATCHES " scene=Game .* level=1 ")
  message(FATAL_ERROR "first launch: not in level 1 at the end: ${state}")
endif()
file(READ "${WORK}/analytics.jsonl" events)
if(NOT events MATCHES "\"enter_dungeon\"[^\n]*\"dungeon_id\":1[,}]")
  message(FATAL_ERROR "first launch: level 1 was never entered\n${events}")
endif()
launch(second_launch)
if(NOT state MATCHES " scene=Main screen=Main ")
  message(FATAL_ERROR "second launch: not on the home screen at the end: ${state}")
endif()
file(READ "${WORK}/analytics.jsonl" events)
string(REGEX MATCHALL "\"enter_dungeon\"" entered "${events}")
list(LENGTH entered count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "second launch: a level was entered instead of the home screen")
endif()
