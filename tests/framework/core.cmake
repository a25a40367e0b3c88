# The probe library of the delay-load tests, imported through a delay-import
# library made from its definition file, and built beside the test program
# that loads it.
add_library(delay_probe_library SHARED ${CMAKE_CURRENT_LIST_DIR}/delay_probe/delay_probe.cpp)
set_target_properties(delay_probe_library PROPERTIES
  OUTPUT_NAME delay_probe PREFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
leilao_delay_import(delay_probe DLL delay_probe.dll DEF ${CMAKE_CURRENT_LIST_DIR}/delay_probe/delay_probe.def)

# A program started through the framework's entry from a folder of planted
# libraries, and the marker library planted there (core_system_library_test).
add_library(system_library_marker SHARED ${CMAKE_CURRENT_LIST_DIR}/system_library_probe/marker.cpp)
set_target_properties(system_library_marker PROPERTIES
  PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_executable(system_library_probe ${CMAKE_CURRENT_LIST_DIR}/system_library_probe/probe.cpp)
target_link_libraries(system_library_probe PRIVATE framework winmm)
set_target_properties(system_library_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

leilao_add_test(framework_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/core_string_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_object_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_collections_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_module_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_delay_load_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_system_library_test.cpp
  RESOURCES ${CMAKE_CURRENT_LIST_DIR}/core_test.rc
  LIBS framework delay_probe)
add_dependencies(framework_core_tests delay_probe_library system_library_marker system_library_probe)
