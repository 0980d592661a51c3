# Runs lupdate over the sources into a copy of TS_FILE and fails when the copy has an
# unfinished entry (a text without its translation) or a vanished one (a translation whose
# text the sources no longer have). The file in the tree is left alone.
get_filename_component(_name ${TS_FILE} NAME)
set(_copy ${WORK_DIR}/${_name})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY_FILE ${TS_FILE} ${_copy})

execute_process(
  COMMAND ${LUPDATE} ${LUPDATE_OPTIONS} @${SOURCE_LIST} -ts ${_copy}
  RESULT_VARIABLE _status
  OUTPUT_VARIABLE _out
  ERROR_VARIABLE _out)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${_status}):\n${_out}")
endif()

file(STRINGS ${_copy} _lines ENCODING UTF-8)
set(_source "")
set(_problems "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "<source>(.*)</source>")
    set(_source "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "type=\"(unfinished|vanished|obsolete)\"")
    string(APPEND _problems "  ${CMAKE_MATCH_1}: ${_source}\n")
  endif()
endforeach()
if(_problems)
  message(FATAL_ERROR "${_name} is not complete: translate these and remove the vanished "
                      "ones (cmake --build --preset ci --target update_translations):\n"
                      "${_problems}")
endif()
message(STATUS "${_name}: every text translated\n${_out}")
