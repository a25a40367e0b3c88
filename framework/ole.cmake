# OLE half of the framework layer: drag and drop (both sides).
list(APPEND FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ole_drag_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ole_drop.cpp
)
