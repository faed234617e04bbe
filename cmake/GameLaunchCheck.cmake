# The game executable as a player starts it, on a fresh data folder: the first launch must
# reach level 1 and write its screenshot, a second launch must open the home screen, and
# neither may log an error. Run by ctest:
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
endfunction()

launch(first_launch)
file(READ "${WORK}/analytics.jsonl" events)
if(NOT events MATCHES "\"enter_dungeon\"[^\n]*\"dungeon_id\":1[,}]")
  message(FATAL_ERROR "first launch: level 1 was never entered\n${events}")
endif()
launch(second_launch)
file(READ "${WORK}/analytics.jsonl" events)
string(REGEX MATCHALL "\"enter_dungeon\"" entered "${events}")
list(LENGTH entered count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "second launch: a level was entered instead of the home screen")
endif()
