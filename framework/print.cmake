# Printing of the framework layer: the print dialog and print information,
# the preview DC and the preview state.
list(APPEND FRAMEWORK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/print.cpp
)
