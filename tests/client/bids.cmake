# Tests of the bids list, the bids-list dialog and the history list (they
# join the program client_tests).
list(APPEND CLIENT_VIEW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bids_test.cpp)
