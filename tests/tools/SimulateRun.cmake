# Runs build/simulate and checks that it exits with 0 (with --check: every run passed) and what
# it prints (standard output and errors together):
#   cmake -DTOOL=build/simulate "-DARGS=--level 25 --check" -DEXPECT1=REGEX [-DEXPECT2=REGEX ...]
#         -P SimulateRun.cmake
# Every EXPECTn must match.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${TOOL} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
message("${all}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simulate ${ARGS} exited with ${rc}")
endif()
foreach(i RANGE 1 9)
  if(DEFINED EXPECT${i})
    if(NOT all MATCHES "${EXPECT${i}}")
      message(FATAL_ERROR "simulate ${ARGS}: the output does not match \"${EXPECT${i}}\"")
    endif()
  endif()
endforeach()
