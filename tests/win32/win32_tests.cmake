# Tests of the Windows build that need more than a console: the dialog
# driven in-process, the real k327.exe driven from outside, a screenshot,
# the executables' imports, and the release package. Each GUI test starts
# its own virtual display (run-gui.sh).
set(K327_WIN32_TESTS ${CMAKE_CURRENT_LIST_DIR})

add_executable(gui_tests ${K327_WIN32_TESTS}/gui_test.cpp)
target_link_libraries(gui_tests PRIVATE k327win32 version GTest::gtest_main)
target_compile_definitions(gui_tests PRIVATE
  K327_GUI_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}/gui_work"
  K327_EXE="$<TARGET_FILE:k327>")
add_dependencies(gui_tests k327)

# The version records of both programs and k327's manifest: the version
# of project(). No display needed.
add_executable(version_tests ${K327_WIN32_TESTS}/version_test.cpp)
target_link_libraries(version_tests PRIVATE version GTest::gtest_main)
target_compile_definitions(version_tests PRIVATE
  K327_VERSION="${PROJECT_VERSION}"
  K327_EXE="$<TARGET_FILE:k327>"
  JWG_EXE="$<TARGET_FILE:jwg>")
add_dependencies(version_tests k327 jwg)
add_test(NAME win32_version COMMAND version_tests)

add_test(NAME win32_gui
  COMMAND ${K327_WIN32_TESTS}/run-gui.sh $<TARGET_FILE:gui_tests>)

# The answer of the real k327.exe against `jwg place` of the Linux build.
add_test(NAME win32_smoke
  COMMAND ${K327_WIN32_TESTS}/run-gui.sh ${K327_WIN32_TESTS}/smoke.sh
          $<TARGET_FILE:k327> $<TARGET_FILE_DIR:k327>/k327.bat
          ${CMAKE_CURRENT_BINARY_DIR}/smoke_work)
set_tests_properties(win32_smoke PROPERTIES SKIP_RETURN_CODE 77)

add_test(NAME win32_screenshot
  COMMAND ${K327_WIN32_TESTS}/run-gui.sh ${K327_WIN32_TESTS}/screenshot.sh
          $<TARGET_FILE:k327> ${CMAKE_BINARY_DIR}/artifacts)

add_test(NAME win32_exe_imports
  COMMAND ${K327_WIN32_TESTS}/check-imports.sh
          $<TARGET_FILE:k327> $<TARGET_FILE:jwg>)

add_test(NAME win32_package
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/package-win.sh
          ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/artifacts ${PROJECT_VERSION})

# One Wine prefix serves them all: never two at once, and a hung dialog
# fails its test instead of holding the run.
set_tests_properties(win32_gui win32_smoke win32_screenshot PROPERTIES
  RESOURCE_LOCK k327_wineprefix TIMEOUT 300)
