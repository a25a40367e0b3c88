leilao_add_test(framework_gdi_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/gdi_geometry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gdi_dc_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gdi_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gdi_controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gdi_support_test.cpp
  LIBS framework test_support)
