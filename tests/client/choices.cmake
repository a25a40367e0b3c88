# Tests of what the user chose reaching what the client does: type-ahead in
# the lots list, the bid dialog's modes and live values, a bid on a lot that
# takes none, the minimum variation's sign and the small looks beside them
# (they join the program client_tests).
list(APPEND CLIENT_VIEW_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/choices_test.cpp)
