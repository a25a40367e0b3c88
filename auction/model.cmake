# The auction model: server records, lot states, rooms, tenders, lots and
# bids with their rules, number formatting, base64 and the
# seam to the client windows.
list(APPEND AUCTION_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/key_index.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lot_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/client_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/client_seam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exact_sum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lot_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lot_array.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tender.cpp
  ${CMAKE_CURRENT_LIST_DIR}/room.cpp
  ${CMAKE_CURRENT_LIST_DIR}/room_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/base64.cpp
)
