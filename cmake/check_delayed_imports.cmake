# Fails when a program imports at start-up a system library that is meant to
# be loaded on first use (cmake/delay_load.cmake): a data import, or a link
# order that reached the platform's import library first, would put it back
# into the program's import table without a word.
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<file> -DLIBRARIES=<a;b;...> -P check_delayed_imports.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE _headers RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "cannot read the headers of ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" _imports "${_headers}")
string(TOLOWER "${_imports}" _imports)
foreach(_lib IN LISTS LIBRARIES)
  string(TOLOWER "${_lib}" _lib)
  if("dll name: ${_lib}.dll" IN_LIST _imports)
    message(FATAL_ERROR "${PROGRAM} imports ${_lib}.dll at start-up; it is meant to be loaded on first use")
  endif()
endforeach()
