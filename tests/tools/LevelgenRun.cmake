# Runs build/levelgen on a design and checks its exit code and what it prints (standard output
# and errors together):
#   cmake -DTOOL=build/levelgen -DDESIGN=FILE -DCOMMAND=show [-DLEVEL=N] ["-DARGS=--more args"]
#         -DEXIT=0|2 -DEXPECT1=REGEX [-DEXPECT2=REGEX ...] -P LevelgenRun.cmake
# Every EXPECTn must match.
set(args ${COMMAND})
if(DEFINED LEVEL)
  list(APPEND args ${LEVEL})
endif()
if(DEFINED ARGS)
  separate_arguments(more UNIX_COMMAND "${ARGS}")
  list(APPEND args ${more})
endif()
execute_process(COMMAND ${TOOL} ${args} --design ${DESIGN}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
message("${all}")
if(NOT rc EQUAL EXIT)
  message(FATAL_ERROR "levelgen ${args} exited with ${rc}, expected ${EXIT}")
endif()
foreach(i RANGE 1 9)
  if(DEFINED EXPECT${i})
    if(NOT all MATCHES "${EXPECT${i}}")
      message(FATAL_ERROR "levelgen ${args}: the output does not match \"${EXPECT${i}}\"")
    endif()
  endif()
endforeach()
