# The generated-input tests of the client's amount fields and the model they
# are held to; they join client_tests (run as client_amount_typing_tests).
list(APPEND CLIENT_VIEW_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/amount_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/amount_typing_test.cpp)
