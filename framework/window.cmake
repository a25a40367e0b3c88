# Window half of the framework layer: handle maps, message maps, command
# targets, windows, threads, the application object and dialogs.
list(APPEND FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/handlemap.cpp
)
