# Tests of the session: codecs, dispatcher and end-to-end runs against the
# simulated auction server on loopback.
leilao_add_test(auction_session_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/session_codec_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_protocol_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_dispatch_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_scenario_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_load_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_cost_test.cpp
  LIBS auction auction_test_support simserver lzo2 ws2_32)
# Its servers listen on 127.N.0.x, port 5580, as does the client's smoke test.
set_tests_properties(auction_session_tests PROPERTIES RESOURCE_LOCK loopback_127_0_0)
# The independent protocol vectors, as a header of tables.
include(${CMAKE_CURRENT_LIST_DIR}/vectors/protocol_vectors.cmake)
leilao_protocol_vectors_header(${CMAKE_CURRENT_BINARY_DIR}/generated/protocol_vectors.h)
target_include_directories(auction_session_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
# The sample scenario file is read from the source tree (drive Z: under Wine).
if(CMAKE_HOST_UNIX)
  target_compile_definitions(auction_session_tests PRIVATE LEILAO_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}")
else()
  target_compile_definitions(auction_session_tests PRIVATE LEILAO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
