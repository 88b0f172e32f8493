# Tests of the Windows build that need more than a console: the dialog
# driven in-process, the real k327.exe driven from outside, a screenshot,
# the executables' imports, and the release package. Each GUI test starts
# its own virtual display (run-gui.sh).
set(K327_WIN32_TESTS ${CMAKE_CURRENT_LIST_DIR})

# The test program carries k327's manifest, so that the dialog in it is
# aware of the resolution per monitor as in k327.exe.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/gui_tests.rc CONTENT
  "1 24 \"${CMAKE_BINARY_DIR}/Unit1/k327.manifest\"\n")
add_executable(gui_tests ${K327_WIN32_TESTS}/gui_test.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/gui_tests.rc)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/gui_tests.rc APPEND PROPERTY
  OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/Unit1/k327.manifest)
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
# The dialog on a screen at 150 % (144 dots per inch): the tests that
# hold at any resolution.
add_test(NAME win32_gui_144dpi
  COMMAND ${K327_WIN32_TESTS}/run-gui.sh $<TARGET_FILE:gui_tests>
          --gtest_filter=AnyDpi*)
set_tests_properties(win32_gui_144dpi PROPERTIES ENVIRONMENT K327_DPI=144)

# The answer of the real k327.exe against `jwg place` of the Linux build.
add_test(NAME win32_smoke
  COMMAND ${K327_WIN32_TESTS}/run-gui.sh ${K327_WIN32_TESTS}/smoke.sh
          $<TARGET_FILE:k327> $<TARGET_FILE_DIR:k327>/k327.bat
          ${CMAKE_CURRENT_BINARY_DIR}/smoke_work)
set_tests_properties(win32_smoke PROPERTIES SKIP_RETURN_CODE 77)

add_test(NAME win32_screenshot
  COMMAND ${K327_WIN32_TESTS}/run-gui.sh ${K327_WIN32_TESTS}/screenshot.sh
          $<TARGET_FILE:k327> ${CMAKE_BINARY_DIR}/artifacts/k327-dialog.png)
add_test(NAME win32_screenshot_144dpi
  COMMAND ${K327_WIN32_TESTS}/run-gui.sh ${K327_WIN32_TESTS}/screenshot.sh
          $<TARGET_FILE:k327> ${CMAKE_BINARY_DIR}/artifacts/k327-dialog-144dpi.png)
set_tests_properties(win32_screenshot_144dpi PROPERTIES ENVIRONMENT K327_DPI=144)

add_test(NAME win32_exe_imports
  COMMAND ${K327_WIN32_TESTS}/check-imports.sh
          $<TARGET_FILE:k327> $<TARGET_FILE:jwg>)

add_test(NAME win32_package
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/package-win.sh
          ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/artifacts ${PROJECT_VERSION})

# One Wine prefix serves them all: never two at once, and a hung dialog
# fails its test instead of holding the run.
set_tests_properties(win32_gui win32_gui_144dpi win32_smoke win32_screenshot
  win32_screenshot_144dpi PROPERTIES
  RESOURCE_LOCK k327_wineprefix TIMEOUT 300)

# The package twice, the second time with the programs linked again: the
# same bytes.
add_test(NAME win32_package_reproducible
  COMMAND ${K327_WIN32_TESTS}/reproducible-zip.sh
          ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/reproducible_work ${PROJECT_VERSION})
