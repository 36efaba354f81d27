# cmake "-DCOMMAND=WORD;WORD..." -DMESSAGE=TEXT -P expect_refusal.cmake
# Runs COMMAND, which must refuse: exit with status 2, write nothing on
# standard output, and write the one line TEXT on standard error (its line
# end either LF or, from a Windows program, CR LF). COMMAND is a list, not
# words after the script, which cmake would take for its own options (an
# emulator's -L).
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "\r?\n$" "" line "${err}")
set(problems "")
if(NOT status STREQUAL "2")
  string(APPEND problems "status ${status}, not 2\n")
endif()
if(NOT out STREQUAL "")
  string(APPEND problems "standard output: ${out}\n")
endif()
if(NOT line STREQUAL MESSAGE OR line STREQUAL err)
  string(APPEND problems "standard error: [${err}], not [${MESSAGE}] and a line end\n")
endif()
if(problems)
  message(FATAL_ERROR "${COMMAND}:\n${problems}")
endif()
