# The library installed and consumed as another project would (Linux and
# mingw), and added with add_subdirectory (once, on Linux). Each builds
# the library alone again; not in the sanitizer build, which adds nothing.
if(NOT K327_SANITIZE)
  set(K327_PACKAGE_TEST ${CMAKE_CURRENT_LIST_DIR}/package_test.sh)
  set(K327_PACKAGE_WORK ${CMAKE_CURRENT_BINARY_DIR}/package)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME package.install
      COMMAND ${K327_PACKAGE_TEST} install ${PROJECT_SOURCE_DIR}
              ${K327_PACKAGE_WORK}/install ${CMAKE_CXX_COMPILER}
              ${CMAKE_TOOLCHAIN_FILE} ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)
    set_tests_properties(package.install PROPERTIES RESOURCE_LOCK k327_wineprefix)
  else()
    add_test(NAME package.install
      COMMAND ${K327_PACKAGE_TEST} install ${PROJECT_SOURCE_DIR}
              ${K327_PACKAGE_WORK}/install ${CMAKE_CXX_COMPILER})
    add_test(NAME package.subdirectory
      COMMAND ${K327_PACKAGE_TEST} subdirectory ${PROJECT_SOURCE_DIR}
              ${K327_PACKAGE_WORK}/subdirectory ${CMAKE_CXX_COMPILER})
  endif()
endif()
