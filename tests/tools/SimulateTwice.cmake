# Runs build/simulate twice with the same arguments and checks that both print the same lines,
# one for every run:
#   cmake -DTOOL=build/simulate "-DARGS=--level 1-2 --player random --runs 2" -DRUNS=4 -P SimulateTwice.cmake
separate_arguments(args UNIX_COMMAND "${ARGS}")
foreach(i 1 2)
  execute_process(COMMAND ${TOOL} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out${i} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "simulate ${ARGS} exited with ${rc}: ${err}")
  endif()
endforeach()
message("${out1}")
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "simulate ${ARGS} printed other lines the second time:\n${out2}")
endif()
string(REGEX MATCHALL "\"result\":" results "${out1}")
list(LENGTH results count)
if(NOT count EQUAL RUNS)
  message(FATAL_ERROR "simulate ${ARGS} printed ${count} result lines, not ${RUNS}")
endif()
