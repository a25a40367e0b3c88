# Printing: the test printer, print information and dialogs, the
# application's printer, the preview DC and the frame's preview state.
leilao_add_test(framework_print_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/print_printer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_app_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_preview_test.cpp
  LIBS framework test_printer)
