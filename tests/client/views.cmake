# Tests of the lots list, the status pane, the header, the logon, room and
# loading dialogs and what a faulty server's values and convocations show
# (they join the program client_tests), and the black-box
# smoke test of the real program against the simulated server.
list(APPEND CLIENT_VIEW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/lots_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_burst_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/server_values_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/load_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp)

find_program(LEILAO_BASH bash)
# Two sessions, each after its own logon, rooms and load: the bid through the
# bid dialog (client_smoke), and the bids list's menu and the history bar
# floated and docked by a drag (client_smoke_bars). As one session it took
# 272 s of its 480 in a clean run beside other checks' builds and Wine
# programs (a load of 23 to 37 on 8 cores). Apart, on one core shared with
# three busy loops (four programs a core): client_smoke 142 and 190 s, run
# first (its load of the lots took 93 s of the 190 in the fresh client
# prefix, 24 s in the part after it), client_smoke_bars 86 s twice; 33 and
# 39 s alone.
foreach(_smoke_part bid bars)
  if(_smoke_part STREQUAL "bid")
    set(_smoke_test client_smoke)
  else()
    set(_smoke_test client_smoke_${_smoke_part})
  endif()
  leilao_add_lane_test(${_smoke_test} ${LEILAO_BASH} ${CMAKE_CURRENT_LIST_DIR}/smoke_test.sh
    $<TARGET_FILE:leilao> $<TARGET_FILE:simserver_exe>
    ${CMAKE_SOURCE_DIR}/tools/demo.scenario ${CMAKE_BINARY_DIR}/screenshots ${_smoke_part})
  # It types into whatever window has the focus: its lane's display is its own.
  # Its own bound on the session is 400 s (smoke_test.sh); the test's is
  # wider, so that a slow, loaded machine fails with the script's message
  # naming the step.
  # Its server listens on 127.N.0.2, as do the session tests' first servers
  # (the two parts one after the other).
  set_tests_properties(${_smoke_test} PROPERTIES TIMEOUT 480 SKIP_RETURN_CODE 77 RESOURCE_LOCK loopback_127_0_0 COST 100)
  # It runs the programs with this build's Wine loader (tools/env.sh), in a
  # prefix of their own beside its lane's (tools/run-client.sh).
  set_property(TEST ${_smoke_test} APPEND PROPERTY
    ENVIRONMENT "LEILAO_TARGET=${LEILAO_TARGET}" "LEILAO_BUILD_DIR=${CMAKE_BINARY_DIR}")
endforeach()
