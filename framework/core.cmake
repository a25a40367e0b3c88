# Core of the framework layer: run-time classes, exceptions, module state,
# strings and collections.
list(APPEND FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exceptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/string.cpp)
list(APPEND FRAMEWORK_SOURCES ${CMAKE_CURRENT_LIST_DIR}/collections.cpp)
