# Records the greedy player's run of each case (level, seed, its flags, what its record must
# hold), then replays the record: simulate exits 1, naming the first turn whose boards differ,
# when the replay's trace is not the recording's.
#   cmake -DTOOL=build/simulate -DDIR=replay-roundtrip -P ReplayRoundTrip.cmake
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
# level|seed|flags ("," separated)|text the record must contain
set(CASES
  "26|1|--boosters|\"10_"
  "26|1|--boosters|\"12_"
  "22|2|--boosters|\"12_"
  "25|2|--boosters,--pre=Rocket|\"HasPreRocket\":true")
foreach(c IN LISTS CASES)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 level)
  list(GET parts 1 seed)
  list(GET parts 2 flags)
  list(GET parts 3 must)
  string(REPLACE "," ";" flags "${flags}")
  set(record ${DIR}/level-${level}-seed-${seed}.json)
  if(NOT EXISTS ${record})
    execute_process(COMMAND ${TOOL} --level ${level} --seed ${seed} ${flags} --record ${DIR}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "\"errors\":0")
      message(FATAL_ERROR "level ${level} seed ${seed}: the recorded run failed (${rc}): ${out}${err}")
    endif()
  endif()
  file(READ ${record} text)
  string(FIND "${text}" "${must}" at)
  if(at LESS 0)
    message(FATAL_ERROR "level ${level} seed ${seed}: the record lacks ${must}: ${text}")
  endif()
  execute_process(COMMAND ${TOOL} --replay ${record} ${flags}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\"errors\":0" OR NOT err MATCHES "matches its recording")
    message(FATAL_ERROR "level ${level} seed ${seed}: the replay differs (${rc}):\n${err}\n${out}")
  endif()
  message(STATUS "level ${level} seed ${seed}: ${err}")
endforeach()

# A damaged record is refused before anything plays.
file(WRITE ${DIR}/damaged.json "{\"Seed\":1,\"Level\":26}")
execute_process(COMMAND ${TOOL} --replay ${DIR}/damaged.json RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "is no shot record")
  message(FATAL_ERROR "a damaged record: exit ${rc}, wanted 2 with its reason:\n${err}${out}")
endif()
