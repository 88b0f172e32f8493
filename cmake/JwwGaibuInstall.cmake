# The library as a package: its public headers, its archives, the CMake
# package JwwGaibu (JwwGaibuConfig.cmake, JwwGaibuConfigVersion.cmake and
# the targets JwwGaibu::JwwGaibu, JwwGaibu::MyFunc and MyFunc's two lower
# floors) and jwwgaibu.pc for pkg-config, with the licence, the guides and
# the examples' sources. The layer's internal headers are not installed.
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
