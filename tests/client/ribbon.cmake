# Tests of the client's ribbon: the tree it builds, its images and keys, on
# a ribbon window in a frame of the test (they join the program client_tests).
list(APPEND CLIENT_VIEW_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ribbon_test.cpp)
# The frame's ribbon under real input (a click on a tab, the texts, a bid).
list(APPEND CLIENT_VIEW_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_ribbon_test.cpp)
# The ribbon's header in the frame's caption, against the toolkit's plain
# skinned frame.
list(APPEND CLIENT_VIEW_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame_header_test.cpp)
