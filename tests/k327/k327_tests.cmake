# The Qt dialog, tested headless, and jwg place end to end (Linux only).
find_package(Qt6 COMPONENTS Widgets Test QUIET)
if(Qt6_FOUND AND TARGET k327qt)
  add_executable(qt_dialog_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtDialog_test.cpp)
  target_link_libraries(qt_dialog_tests PRIVATE k327qt Qt6::Test
                        GTest::gtest)
  target_compile_definitions(qt_dialog_tests PRIVATE
    K327_SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  add_test(NAME qt_dialog_tests COMMAND qt_dialog_tests)
  set_tests_properties(qt_dialog_tests PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# Registered once jwg is built with its place command.
if(TARGET jwg)
  get_target_property(JWG_SOURCES jwg SOURCES)
endif()
if(TARGET jwg AND JWG_SOURCES MATCHES "Place\\.cpp")
  add_test(NAME jwg_place
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/jwg_place_test.sh $<TARGET_FILE:jwg>
            ${CMAKE_CURRENT_SOURCE_DIR}/data/k327)
endif()
