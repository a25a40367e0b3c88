# Tests over the dialog templates a Portuguese user meets (texts that fit,
# dialogs that open centred); they join client_tests.
list(APPEND CLIENT_VIEW_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/templates_test.cpp)
