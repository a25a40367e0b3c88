# Window half of the framework layer: handle maps, message maps, command
# targets, windows, threads, the application object and dialogs.
list(APPEND FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/handlemap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmdtarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
)
list(APPEND FRAMEWORK_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/framework.rc)
