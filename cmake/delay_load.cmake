# System libraries loaded on first use.
#
# A program starts faster when the loader maps only the libraries its first
# window needs: under Wine the common controls, the common dialogs, the
# shell, OLE, the multimedia timers and the sockets library add about a
# third to the time a bare window takes to appear. Each library named below
# becomes an imported target of the library's own name (comctl32, ole32...),
# so every target_link_libraries of the project that names it links a
# delay-import library instead of the platform's import library: the program
# imports the library's functions through small thunks that load the library
# and look the function up on its first call (framework/delay_load.cpp,
# linked with them), then call it directly.
#
# The delay-import libraries are made at configure time with binutils'
# dlltool from a definition file listing the functions of the platform's
# import library (data imports cannot be delayed; they stay with the plain
# import library, which the standard libraries still name). A library is
# made again only when its list of functions or the tools changed, so that
# a configure run relinks nothing.
#
#   leilao_delay_import(<name> DLL <file name> [DEF <definition file>])
#     without DEF, the definition file is made from lib<name>.a of the
#     toolchain.

set(LEILAO_DELAY_IMPORT_DIR ${CMAKE_BINARY_DIR}/delay_import)

# The functions of a platform import library, one a line, as a definition
# file takes them (on x86 with their stdcall decoration: "Name@8").
function(_leilao_import_library_functions implib out_var)
  execute_process(COMMAND ${CMAKE_NM} ${implib} OUTPUT_VARIABLE _symbols RESULT_VARIABLE _rc ERROR_QUIET)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cannot list the symbols of ${implib}")
  endif()
  # Functions have both an import pointer (__imp_Name) and a thunk (Name);
  # x86 adds its leading underscore to both.
  if(LEILAO_TARGET STREQUAL "x86")
    set(_prefix "_")
  else()
    set(_prefix "")
  endif()
  string(REGEX MATCHALL " I __imp_${_prefix}[^\n]+" _pointers "${_symbols}")
  string(REGEX MATCHALL " T ${_prefix}[^\n]+" _thunks "${_symbols}")
  string(REPLACE " I __imp_${_prefix}" "" _pointers "${_pointers}")
  string(REGEX REPLACE "(^|;) T ${_prefix}" "\\1" _thunks "${_thunks}")
  set(_functions "")
  foreach(_name IN LISTS _pointers)
    if(_name IN_LIST _thunks)
      list(APPEND _functions ${_name})
    endif()
  endforeach()
  list(SORT _functions)
  list(REMOVE_DUPLICATES _functions)
  set(${out_var} ${_functions} PARENT_SCOPE)
endfunction()

# Writes a file only when its content changes, so that what depends on it is
# not made again.
function(_leilao_write_if_changed path content)
  set(_old "")
  # A file not written yet has no time stamp.
  file(TIMESTAMP ${path} _written)
  if(_written)
    file(READ ${path} _old)
  endif()
  if(NOT _old STREQUAL content)
    file(WRITE ${path} "${content}")
  endif()
endfunction()

# Makes the delay-import library of one system library with dlltool.
function(_leilao_make_delay_library dll def lib kill_at)
  execute_process(
    COMMAND ${CMAKE_DLLTOOL} ${kill_at} --dllname ${dll} --input-def ${def} --output-delaylib ${lib}
    WORKING_DIRECTORY ${LEILAO_DELAY_IMPORT_DIR}
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "dlltool could not make the delay-import library of ${dll}")
  endif()
  # x86: the linker drops the code section of an import-library member whose
  # function the program calls only through its import entry, which is how
  # the platform headers declare them; the delay-import entry starts out
  # pointing into that code, so the first call would jump to address 0. As a
  # section of data (placed in .text all the same) it is kept.
  if(LEILAO_TARGET STREQUAL "x86")
    execute_process(
      COMMAND ${CMAKE_OBJCOPY} --rename-section ".text=.text$delay_thunks,alloc,load,readonly,data,contents" ${lib}
      RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "objcopy could not keep the thunks of the delay-import library of ${dll}")
    endif()
  endif()
endfunction()

function(leilao_delay_import name)
  cmake_parse_arguments(D "" "DLL;DEF" "" ${ARGN})
  file(MAKE_DIRECTORY ${LEILAO_DELAY_IMPORT_DIR})
  if(D_DEF)
    set(_def ${D_DEF})
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_def})
  else()
    find_library(_implib_${name} NAMES ${name} NO_CACHE REQUIRED)
    _leilao_import_library_functions(${_implib_${name}} _functions)
    if(NOT _functions)
      message(FATAL_ERROR "no functions found in ${_implib_${name}}")
    endif()
    list(JOIN _functions "\n" _exports)
    set(_def ${LEILAO_DELAY_IMPORT_DIR}/${name}.def)
    _leilao_write_if_changed(${_def} "LIBRARY ${D_DLL}\nEXPORTS\n${_exports}\n")
  endif()
  set(_lib ${LEILAO_DELAY_IMPORT_DIR}/lib${name}_delay.a)
  # x86: the functions are imported by their names without the decoration.
  set(_kill_at "")
  if(LEILAO_TARGET STREQUAL "x86")
    set(_kill_at --kill-at)
  endif()
  # dlltool stamps its archives with the time: the library is made again only
  # when what it is made from changed (the tools, the options, the list of
  # functions), or every configure would relink every program.
  file(READ ${_def} _def_content)
  set(_inputs "${CMAKE_DLLTOOL} ${CMAKE_OBJCOPY} ${LEILAO_TARGET} ${_kill_at} ${D_DLL}\n${_def_content}")
  set(_inputs_file ${_lib}.inputs)
  set(_old_inputs "")
  file(TIMESTAMP ${_lib} _lib_made)
  file(TIMESTAMP ${_inputs_file} _inputs_written)
  if(_lib_made AND _inputs_written)
    file(READ ${_inputs_file} _old_inputs)
  endif()
  if(NOT _old_inputs STREQUAL _inputs)
    _leilao_make_delay_library(${D_DLL} ${_def} ${_lib} "${_kill_at}")
    file(WRITE ${_inputs_file} "${_inputs}")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${_lib})
  # The loader the thunks call, always linked whole after them.
  target_link_libraries(${name} INTERFACE framework_delay_load $<TARGET_OBJECTS:framework_delay_load>)
endfunction()

if(NOT CMAKE_DLLTOOL OR NOT CMAKE_NM OR NOT CMAKE_OBJCOPY OR NOT CMAKE_OBJDUMP)
  message(FATAL_ERROR "the toolchain has no dlltool, nm, objcopy or objdump (binutils of the target)")
endif()

# What a bare window needs stays imported as usual: KERNEL32, USER32,
# GDI32, ADVAPI32 and the C run-time.
set(LEILAO_DELAYED_SYSTEM_LIBRARIES comctl32 comdlg32 msimg32 ole32 oleaut32 shell32 version winmm ws2_32)
foreach(_lib IN LISTS LEILAO_DELAYED_SYSTEM_LIBRARIES)
  leilao_delay_import(${_lib} DLL ${_lib}.dll)
endforeach()

# After each link of the program, checks that none of them came back into
# its import table.
function(leilao_check_delayed_imports target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:${target}>
            "-DLIBRARIES=${LEILAO_DELAYED_SYSTEM_LIBRARIES}" -P ${CMAKE_SOURCE_DIR}/cmake/check_delayed_imports.cmake
    VERBATIM)
endfunction()
