# The lot storage tests belong to the model's test program (model.cmake,
# included before this fragment).
target_sources(auction_model_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/model_storage_test.cpp)
