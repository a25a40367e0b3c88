# Frames and bars of the framework layer: CFrameWnd and the MDI frames with
# the RepositionBars layout pass, control bars, dock bars, the status bar,
# the tool bar, and the minimal view and document.
list(APPEND FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controlbar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view.cpp
)
