# Views: the scroll view and the splitter window.
leilao_add_test(framework_view_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/view_scroll_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/view_splitter_test.cpp
  LIBS framework)
