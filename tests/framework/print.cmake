# Printing and views: the test printer, print information and dialogs, the
# application's printer, the preview DC and preview state, the scroll view
# and the splitter.
leilao_add_test(framework_print_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/print_printer_test.cpp
  LIBS framework test_printer)
