leilao_add_test(framework_frame_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_test.cpp
  LIBS framework
  RESOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_test.rc)
