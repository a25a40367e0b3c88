leilao_add_test(framework_ole_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ole_data_transfer_test.cpp
  LIBS framework test_support)
