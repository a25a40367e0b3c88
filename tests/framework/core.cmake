leilao_add_test(framework_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/core_string_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_object_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_collections_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_module_test.cpp
  RESOURCES ${CMAKE_CURRENT_LIST_DIR}/core_test.rc
  LIBS framework)
