# Tests of the ticker bar with its thread and of the notifier (they join the
# program client_tests).
list(APPEND CLIENT_VIEW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ticker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notifier_test.cpp)
