# The example transformations end to end on one small selection, as the
# host runs them (the Windows build's programs under Wine), and their
# launchers as the host reads them.
set(K327_EXAMPLE_TESTS ${CMAKE_CURRENT_LIST_DIR})
set(K327_EXAMPLE_WORK ${CMAKE_CURRENT_BINARY_DIR}/examples)
set(K327_EXAMPLE_RUNNER)
if(WIN32)
  set(K327_EXAMPLE_RUNNER ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)
endif()

# name, program, selection, expected answer, arguments
set(K327_EXAMPLE_CASES
  "hello|hello|selection.txt|hello.expected.txt|"
  "hello_paper|hello|selection_bz.txt|hello_bz.expected.txt|"
  "recolor|recolor|selection.txt|recolor.expected.txt|2"
  "recolor_no_choice|recolor|selection.txt|none.expected.txt|"
  "recolor_bad_choice|recolor|selection.txt|none.expected.txt|7"
  "recolor_blocks|recolor|selection_block.txt|recolor_block.expected.txt|1"
  "frame|frame|selection.txt|frame.expected.txt|")
foreach(case IN LISTS K327_EXAMPLE_CASES)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 program)
  list(GET fields 2 selection)
  list(GET fields 3 expected)
  list(LENGTH fields n)
  set(args)
  if(n GREATER 4)
    list(GET fields 4 args)
  endif()
  add_test(NAME example.${name}
    COMMAND ${K327_EXAMPLE_TESTS}/run-example.sh $<TARGET_FILE:${program}>
            ${K327_EXAMPLE_TESTS}/${selection}
            ${K327_EXAMPLE_TESTS}/${expected} ${K327_EXAMPLE_WORK}/${name}
            ${K327_EXAMPLE_RUNNER} -- ${args})
endforeach()
if(WIN32)
  set_tests_properties(example.hello example.recolor example.recolor_no_choice
    example.recolor_bad_choice example.recolor_blocks example.frame PROPERTIES
    RESOURCE_LOCK k327_wineprefix)
endif()

set(check ${PROJECT_SOURCE_DIR}/tests/launcher/check-bat.sh)
set(out ${CMAKE_BINARY_DIR}/examples)
add_test(NAME launcher.hello
  COMMAND ${check} ${out}/hello.bat hello.exe "#jww" "#cd" "#h1" "#hc" "#e")
add_test(NAME launcher.recolor
  COMMAND ${check} ${out}/recolor.bat recolor.exe "#jww" "#cd" "#hm" "#h1"
          "#hc" "#e")
add_test(NAME launcher.frame
  COMMAND ${check} ${out}/frame.bat frame.exe "#jww" "#cd" "#h1" "#hc" "#e")

# What their users' tests should look like: each example through its real
# launcher with jwg run (the native program beside it), AFTER compared with
# the committed expectation; and k327's launcher with jwg place as its
# program, since the dialog needs a person.
if(NOT CMAKE_CROSSCOMPILING)
  foreach(case "hello|" "frame|" "recolor|--menu;2")
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(SUBLIST fields 1 -1 options)
    jwg_case(example_run_${name} RC 0
             FILE after.txt=${K327_EXAMPLE_TESTS}/${name}.after.txt
             ARGS run ${options} ${out}/${name}.bat
                  ${K327_EXAMPLE_TESTS}/selection.cp932.txt -o after.txt)
  endforeach()
  jwg_case(example_run_k327 RC 0
           FILE after.txt=${K327_EXAMPLE_TESTS}/k327.after.txt
           ARGS run "--program=$<TARGET_FILE:jwg> place JWC_TEMP.TXT"
                ${CMAKE_BINARY_DIR}/Unit1/k327.bat
                ${PROJECT_SOURCE_DIR}/tests/data/host_sample.txt -o after.txt)
endif()

# The same with the Windows build's X.exe under Wine through the same
# launchers (skipped until the windows preset has built them).
if(NOT CMAKE_CROSSCOMPILING)
  set(K327_WINDOWS_EXAMPLES ${PROJECT_SOURCE_DIR}/build/windows/examples
      CACHE PATH "Where the windows preset builds the examples")
  foreach(case "hello|" "frame|" "recolor|--menu;2")
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(SUBLIST fields 1 -1 options)
    add_test(NAME example.run_wine_${name}
      COMMAND ${K327_EXAMPLE_TESTS}/run-wine.sh $<TARGET_FILE:jwg>
              ${K327_WINDOWS_EXAMPLES} ${name}
              ${K327_EXAMPLE_TESTS}/selection.cp932.txt
              ${K327_EXAMPLE_TESTS}/${name}.after.txt
              ${K327_EXAMPLE_WORK}/run_wine_${name} ${options})
    set_tests_properties(example.run_wine_${name} PROPERTIES
      SKIP_RETURN_CODE 77 RESOURCE_LOCK k327_wineprefix)
  endforeach()
endif()
