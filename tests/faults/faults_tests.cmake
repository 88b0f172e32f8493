# Faults, hostile input, safety and leak checks of the programs.
set(FAULTS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(FAULTS_WORK ${CMAKE_CURRENT_BINARY_DIR}/faults)

add_executable(hostilegen ${FAULTS_DIR}/hostilegen.cpp)

if(WIN32)
  # jwg.exe killed while it writes its answer, under Wine.
  add_test(NAME faults.kill_wine
    COMMAND bash ${FAULTS_DIR}/kill_test_wine.sh
            ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:jwg>
            $<TARGET_FILE:hostilegen> ${FAULTS_WORK})
  set_tests_properties(faults.kill_wine PROPERTIES RUN_SERIAL TRUE)
  return()
endif()

add_executable(killat ${FAULTS_DIR}/killat.cpp)

# Nothing outside the tool's folder changes, whatever the file names.
add_test(NAME faults.safety
  COMMAND bash ${FAULTS_DIR}/safety_test.sh $<TARGET_FILE:jwg> ${FAULTS_WORK})

# jwg reemit on a terminal: typed keys and Ctrl-C.
add_executable(ptyrun ${FAULTS_DIR}/ptyrun.cpp)
target_link_libraries(ptyrun PRIVATE util)
add_test(NAME faults.terminal
  COMMAND bash ${FAULTS_DIR}/pty_test.sh $<TARGET_FILE:jwg>
          $<TARGET_FILE:ptyrun> ${FAULTS_WORK})

# A full disk: a small tmpfs; skipped where none can be mounted.
add_test(NAME faults.disk_full
  COMMAND bash ${FAULTS_DIR}/disk_full_test.sh $<TARGET_FILE:jwg>
          $<TARGET_FILE:hostilegen> ${FAULTS_WORK})
set_tests_properties(faults.disk_full PROPERTIES SKIP_RETURN_CODE 77)

if(K327_SANITIZE)
  # LeakSanitizer really runs where the sanitized tests run.
  add_executable(leak_probe ${FAULTS_DIR}/leak_probe.cpp)
  add_test(NAME faults.leak_check_active COMMAND leak_probe)
  set_tests_properties(faults.leak_check_active PROPERTIES
    PASS_REGULAR_EXPRESSION "LeakSanitizer: detected memory leaks")
endif()

# The large cases, and Valgrind, only in the optimised build with the
# generator of bench/gen (jwgen).
if(K327_BUILD_BENCH AND NOT K327_SANITIZE)
  add_test(NAME faults.kill
    COMMAND bash ${FAULTS_DIR}/kill_test.sh $<TARGET_FILE:jwg>
            $<TARGET_FILE:jwgen> $<TARGET_FILE:killat> ${FAULTS_WORK})
  add_test(NAME faults.hostile_big
    COMMAND bash ${FAULTS_DIR}/hostile_big.sh $<TARGET_FILE:jwg>
            $<TARGET_FILE:hostilegen> ${FAULTS_WORK})
  set_tests_properties(faults.kill faults.hostile_big PROPERTIES
    RUN_SERIAL TRUE)

  find_program(VALGRIND valgrind)
  if(VALGRIND)
    add_test(NAME valgrind.jwg
      COMMAND bash ${FAULTS_DIR}/valgrind_jwg.sh ${VALGRIND}
              ${FAULTS_DIR}/valgrind.supp $<TARGET_FILE:jwg>
              ${CMAKE_CURRENT_SOURCE_DIR}/data/k327
              ${CMAKE_CURRENT_SOURCE_DIR}/jwg ${FAULTS_WORK})
    if(TARGET qt_dialog_tests)
      # k327's dialog, shown offscreen and answered with OK and Cancel.
      add_test(NAME valgrind.k327
        COMMAND ${VALGRIND} -q --error-exitcode=99 --leak-check=full
                --suppressions=${FAULTS_DIR}/valgrind.supp
                $<TARGET_FILE:qt_dialog_tests>
                --gtest_filter=QtDialog.EnterPressesOkEvenFromTheMemo:QtDialog.EscapeAndAltNCancelWithoutWriting)
      # Both tests must run (a filter that matches nothing passes), and
      # any report of Valgrind's (its lines begin "==PID==") fails.
      set_tests_properties(valgrind.k327 PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 2 tests"
        FAIL_REGULAR_EXPRESSION "==[0-9]+== ")
    endif()
  endif()
endif()
