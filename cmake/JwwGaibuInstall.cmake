# The library as a package: its public headers, its archives, the CMake
# package JwwGaibu (JwwGaibuConfig.cmake, JwwGaibuConfigVersion.cmake and
# the targets JwwGaibu::JwwGaibu, JwwGaibu::MyFunc and MyFunc's two lower
# floors) and jwwgaibu.pc for pkg-config, with the licence, the guides and
# the examples' sources; beside it what a programmer needs to try a
# transformation: jwg and its manual page (when the tools are built), the
# mingw-w64 toolchain file, a sample selection in both of the host's
# encodings and the HTML reference (when Doxygen is found). The layer's
# internal headers are not installed.
include(CMakePackageConfigHelpers)
set(JWWGAIBU_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/JwwGaibu)
set(JWWGAIBU_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/JwwGaibu)

install(TARGETS jwwgaibu myfunc myfunc_platform myfunc_text
  EXPORT JwwGaibuTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# Whole include folders, so that a new public header needs no change here.
install(DIRECTORY
    ${PROJECT_SOURCE_DIR}/JwwGaibu/include/
    ${PROJECT_SOURCE_DIR}/MyFunc/include/
    ${PROJECT_SOURCE_DIR}/MyFunc/platform/include/
    ${PROJECT_SOURCE_DIR}/MyFunc/text/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT JwwGaibuTargets NAMESPACE JwwGaibu::
  DESTINATION ${JWWGAIBU_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/JwwGaibuConfig.cmake.in
  ${PROJECT_BINARY_DIR}/JwwGaibuConfig.cmake
  INSTALL_DESTINATION ${JWWGAIBU_CMAKE_DIR})
# The project's one version (project()); a new major version may break.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/JwwGaibuConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/JwwGaibuConfig.cmake
              ${PROJECT_BINARY_DIR}/JwwGaibuConfigVersion.cmake
  DESTINATION ${JWWGAIBU_CMAKE_DIR})

# jwwgaibu.pc finds its prefix from its own folder, so that the installed
# tree may be moved (and installed with --prefix) as a whole.
file(RELATIVE_PATH JWWGAIBU_PC_TO_PREFIX
  /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" JWWGAIBU_PC_TO_PREFIX "${JWWGAIBU_PC_TO_PREFIX}")
set(JWWGAIBU_PC_SYSTEM_LIBS)
if(WIN32)
  set(JWWGAIBU_PC_SYSTEM_LIBS -luser32)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/jwwgaibu.pc.in
  ${PROJECT_BINARY_DIR}/jwwgaibu.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/jwwgaibu.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/docs/writing-transformations.md
              ${PROJECT_SOURCE_DIR}/docs/writing-transformations-ja.md
  DESTINATION ${JWWGAIBU_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
  DESTINATION ${JWWGAIBU_DOC_DIR}/examples
  FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.bat.in")

# Looking at a selection and an answer: jwg and its manual page.
if(TARGET jwg)
  install(TARGETS jwg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/jwg.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Building for Windows: -DCMAKE_TOOLCHAIN_FILE=<prefix>/share/JwwGaibu/...
set(JWWGAIBU_DATA_DIR ${CMAKE_INSTALL_DATADIR}/JwwGaibu)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
  DESTINATION ${JWWGAIBU_DATA_DIR})

# A selection as the host writes it, in CP932 and in UTF-8: a few of
# every entity kind, in paper millimetres (bz).
set(JWWGAIBU_SAMPLE_IN ${PROJECT_SOURCE_DIR}/examples/sample/JWC_TEMP.txt.in)
set(JWWGAIBU_SAMPLES ${PROJECT_BINARY_DIR}/samples/JWC_TEMP_cp932.txt
                     ${PROJECT_BINARY_DIR}/samples/JWC_TEMP_utf8.txt)
add_custom_command(OUTPUT ${JWWGAIBU_SAMPLES}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-sample.sh ${JWWGAIBU_SAMPLE_IN}
          ${JWWGAIBU_SAMPLES}
  DEPENDS ${JWWGAIBU_SAMPLE_IN} ${PROJECT_SOURCE_DIR}/scripts/make-sample.sh
          ${PROJECT_SOURCE_DIR}/scripts/make-bat.sh
  COMMENT "Generating the sample selection (CP932, UTF-8)"
  VERBATIM)
add_custom_target(jwwgaibu_samples ALL DEPENDS ${JWWGAIBU_SAMPLES})
install(FILES ${JWWGAIBU_SAMPLES} DESTINATION ${JWWGAIBU_DATA_DIR}/samples)

# The HTML reference, rendered while installing (a build never waits for
# it); without Doxygen it is left out.
if(JWWGAIBU_DOXYGEN)
  install(CODE "execute_process(COMMAND \"${JWWGAIBU_DOXYGEN}\" \"${PROJECT_BINARY_DIR}/docs/Doxyfile\"
                                RESULT_VARIABLE api_result)
                if(NOT api_result EQUAL 0)
                  message(WARNING \"The API reference did not render: \${api_result}\")
                endif()")
  install(DIRECTORY ${JWWGAIBU_API_DOCS_DIR}/html/
    DESTINATION ${JWWGAIBU_DOC_DIR}/api OPTIONAL)
endif()
