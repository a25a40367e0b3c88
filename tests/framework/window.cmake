leilao_add_test(framework_window_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/window_test_app.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_msgmap_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_thread_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_dialog_test.cpp
  RESOURCES ${CMAKE_CURRENT_LIST_DIR}/window_test.rc
  LIBS framework)

# A program that takes the framework's own entry point (no main of its own).
leilao_add_test(framework_window_entry_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_entry_test.cpp
  LIBS framework
  OWN_MAIN)
