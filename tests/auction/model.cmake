leilao_add_test(auction_model_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/model_records_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_build_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_services_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_draw_test.cpp
  LIBS auction auction_test_support)
