# OLE half of the framework layer: drag and drop (the receiving side).
list(APPEND FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ole_drop.cpp
)
