leilao_add_test(framework_io_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/io_archive_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io_file_find_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io_datetime_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io_clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io_sync_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io_registry_test.cpp
  LIBS framework)
