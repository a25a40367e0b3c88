# The session: connection, login handshake, receiving thread, bulk transfer,
# dispatcher, event lines and command encoder.
list(APPEND AUCTION_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/crc16.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cipher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/handshake_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/packed_transfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/server_connection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/receiving_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auction.cpp
)
