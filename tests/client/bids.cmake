# Tests of the bids list, the bids-list dialog and the history list (they
# join the program client_tests).
list(APPEND CLIENT_VIEW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bids_test.cpp)

# Benchmark of the bids list and the history (a program, not a test):
#   wine bids_bench.exe [participants]
add_executable(bids_bench ${CMAKE_CURRENT_LIST_DIR}/bids_bench.cpp)
target_link_libraries(bids_bench PRIVATE client_lib)
