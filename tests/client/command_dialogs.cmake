# Tests of the command dialogs (bid, unlock, minimum variation, timed
# closing, message, end of auction, end of extension); they join client_tests.
list(APPEND CLIENT_VIEW_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/dlg_commands_test.cpp)
