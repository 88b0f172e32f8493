# The Japanese guide as it ships (made from docs/readme_ja.txt.in by the
# configure step), and the guide check itself against faulty guides.
set(K327_DOCS_TESTS ${CMAKE_CURRENT_LIST_DIR})

add_test(NAME docs.guide
  COMMAND ${K327_DOCS_TESTS}/check-guide.sh ${PROJECT_BINARY_DIR}/readme_ja.txt
          ${PROJECT_VERSION})
add_test(NAME docs.guide_check_catches_faults
  COMMAND ${K327_DOCS_TESTS}/check-guide_test.sh ${PROJECT_SOURCE_DIR})

# The API reference renders without a warning: every public member of the
# installed headers documented (docs/Doxyfile.in). Without doxygen the test
# fails rather than vanish.
if(JWWGAIBU_DOXYGEN)
  add_test(NAME docs.api COMMAND ${JWWGAIBU_DOXYGEN} ${PROJECT_BINARY_DIR}/docs/Doxyfile)
else()
  add_test(NAME docs.api COMMAND sh -c "echo 'doxygen not found (scripts/install-deps.sh installs it)'; exit 1")
endif()

# Every C++ snippet of both guides compiles against the public headers.
add_test(NAME docs.guide_snippets
  COMMAND ${K327_DOCS_TESTS}/guide-snippets.sh ${CMAKE_CXX_COMPILER}
          ${CMAKE_CURRENT_BINARY_DIR}/guide-snippets
          ${PROJECT_SOURCE_DIR}/docs/writing-transformations.md
          ${PROJECT_SOURCE_DIR}/docs/writing-transformations-ja.md
          --
          ${PROJECT_SOURCE_DIR}/JwwGaibu/include ${PROJECT_SOURCE_DIR}/MyFunc/include
          ${PROJECT_SOURCE_DIR}/MyFunc/text/include ${PROJECT_SOURCE_DIR}/MyFunc/platform/include)
