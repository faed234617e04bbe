# The level editor headless: build/editorrun paints and saves a small level into DIR's "Levels/",
# then build/simulate, run in DIR, plays that level with the greedy player (--check).
#   cmake -DEDITOR=build/editorrun -DSIMULATE=build/simulate -DDIR=build/editor-run -P EditorRun.cmake
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND ${EDITOR} ${DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "editorrun exited with ${rc}")
endif()
if(NOT out MATCHES "editorrun: level ([0-9]+) painted")
  message(FATAL_ERROR "editorrun named no level")
endif()
set(level ${CMAKE_MATCH_1})
execute_process(COMMAND ${SIMULATE} --level ${level} --player greedy --seeds 1,2,3 --check
  WORKING_DIRECTORY ${DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simulate --level ${level} in ${DIR} exited with ${rc}")
endif()
