# MyFunc's floors refuse a wrong-way include: a file that sees only a lower
# floor's include folders (and the repository's root, which other libraries
# still publish) cannot include a header of a floor above. The first case
# is the control: a floor reaches its own header.
function(k327_floor_case name floors header expect)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/floors/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"MyFunc/${header}\"\n")
  set(includes -I${PROJECT_SOURCE_DIR})
  foreach(floor IN LISTS floors)
    # Each floor publishes its folders (the platform its internal one too).
    list(APPEND includes
         -I$<JOIN:$<TARGET_PROPERTY:${floor},INTERFACE_INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>)
  endforeach()
  add_test(NAME floors.${name}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only ${includes} ${source}
    COMMAND_EXPAND_LISTS)
  if(expect STREQUAL "refused")
    string(REPLACE "." "\\." pattern "MyFunc/${header}")
    set_tests_properties(floors.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${pattern}.*(No such file|file not found)")
  endif()
endfunction()

k327_floor_case(text_sees_utf myfunc_text Utf.h reached)
k327_floor_case(text_refuses_platform myfunc_text Platform.h refused)
k327_floor_case(text_refuses_helpers myfunc_text MyFunc.h refused)
k327_floor_case(platform_refuses_helpers "myfunc_text;myfunc_platform" MyFunc.h refused)
k327_floor_case(platform_refuses_text_files "myfunc_text;myfunc_platform" TextFile.h refused)
