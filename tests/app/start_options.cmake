# The desktop program's command line, run with no display at all: help and version print
# and end before the toolkit starts; a wrong command line is refused with status 2; a
# file to show, with nothing to show it on, gets one line and status 1.
#   cmake -DPROGRAM=.../mamedot -P start_options.cmake
cmake_minimum_required(VERSION 3.25)
if(DEFINED ENV{DISPLAY} OR DEFINED ENV{WAYLAND_DISPLAY} OR DEFINED ENV{QT_QPA_PLATFORM})
  message(FATAL_ERROR "run this without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM")
endif()

# Each case: arguments (separated by ","), expected status, a text the output must hold, and
# which stream holds it.
set(cases
  "--help|0|Usage: mamedot [FILE]|out"
  "-h|0|--version  print the version and exit|out"
  "--version|0|mamedot ${VERSION}\n|out"
  "a.txt,b.txt|2|mamedot: one file at a time, not 'b.txt' too|err"
  "--open|2|mamedot: unknown option '--open'|err"
  "--,--help,--version|2|one file at a time, not '--version' too|err"
  "a.txt|1|mamedot: no display to show the window on (DISPLAY is not set)|err")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 arguments)
  list(GET fields 1 status)
  list(GET fields 2 expected)
  list(GET fields 3 stream)
  string(REPLACE "," ";" arguments "${arguments}")
  execute_process(COMMAND ${PROGRAM} ${arguments} RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT result STREQUAL status)
    message(FATAL_ERROR "mamedot ${arguments}: status ${result}, not ${status}\n${out}${err}")
  endif()
  string(FIND "${${stream}}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "mamedot ${arguments}: std${stream} lacks '${expected}':\n${${stream}}")
  endif()
endforeach()

# Without a display that one line is all there is.
execute_process(COMMAND ${PROGRAM} a.txt RESULT_VARIABLE result ERROR_VARIABLE err TIMEOUT 20)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "mamedot a.txt without a display printed ${count} lines:\n${err}")
endif()
