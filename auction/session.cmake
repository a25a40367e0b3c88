# The session: connection, login handshake, receiving thread, bulk transfer,
# dispatcher, event lines and command encoder.
list(APPEND AUCTION_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/crc16.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cipher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/handshake_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/packed_transfer.cpp
)
