# The launcher k327.bat as the host reads it, and the check itself against
# faulty launchers. check-bat.sh serves every launcher of the project.
set(K327_LAUNCHER_TESTS ${CMAKE_CURRENT_LIST_DIR})

add_test(NAME launcher.k327
  COMMAND ${K327_LAUNCHER_TESTS}/check-bat.sh ${CMAKE_BINARY_DIR}/Unit1/k327.bat
          k327.exe "#jww" "#cd" "#zc" "#h1" "#hc" "#e")
add_test(NAME launcher.check_catches_faults
  COMMAND ${K327_LAUNCHER_TESTS}/check-bat_test.sh ${PROJECT_SOURCE_DIR})
