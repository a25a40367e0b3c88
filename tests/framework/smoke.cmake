leilao_add_test(framework_smoke_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/smoke_test.cpp
  LIBS framework)
