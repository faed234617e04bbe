# The game's command line as a player may mistype it: --help prints the options and quits, a
# --PrefsFile or --settings that is empty or names a folder stops with a message and exit code
# 2, touching nothing. Run by ctest:
#   cmake -DGAME=build/bubblegame -DWORK=build/args_check -P cmake/LaunchArgsCheck.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/folder")
file(WRITE "${WORK}/folder/keep.txt" "mine")

function(expect want_rc want_text)
  execute_process(COMMAND "${GAME}" --headless --frames 2 ${ARGN}
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL want_rc)
    message(FATAL_ERROR "${ARGN}: exit code ${rc}, not ${want_rc}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${want_text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${ARGN}: no \"${want_text}\" in\n${out}${err}")
  endif()
endfunction()

expect(0 "--PrefsFile=FILE" --help)
expect(2 "--PrefsFile=${WORK}/folder names a folder, not a file" "--PrefsFile=${WORK}/folder")
expect(2 "--PrefsFile needs a file name" "--PrefsFile=")
expect(2 "--PrefsFile needs a file name" --PrefsFile)
expect(2 "--settings=${WORK}/folder names a folder, not a file" "--settings=${WORK}/folder")
expect(2 "--settings needs a file name" "--settings=")
file(GLOB left RELATIVE "${WORK}/folder" "${WORK}/folder/*")
if(NOT left STREQUAL "keep.txt")
  message(FATAL_ERROR "the folder changed: ${left}")
endif()
