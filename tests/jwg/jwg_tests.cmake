# End-to-end tests of the jwg program on a fixture exchange file. The
# Windows build runs jwg.exe under Wine.
set(JWG_DATA ${CMAKE_CURRENT_LIST_DIR})
if(CMAKE_CROSSCOMPILING)
  set(JWG_RUNNER bash ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:jwg>)
else()
  set(JWG_RUNNER $<TARGET_FILE:jwg>)
endif()

# jwg_case(NAME RC <rc> [INPUT file] [FILE produced=golden] [OUT golden]
#          [ERR regex] ARGS ...)
function(jwg_case name)
  cmake_parse_arguments(C "" "RC;INPUT;FILE;OUT;ERR" "ARGS" ${ARGN})
  # Lists travel to the script joined by "|".
  string(REPLACE ";" "|" runner "${JWG_RUNNER}")
  string(REPLACE ";" "|" args "${C_ARGS}")
  add_test(NAME jwg.${name}
    COMMAND ${CMAKE_COMMAND}
      "-DRUNNER=${runner}"
      "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/jwg/${name}"
      "-DINPUT=${C_INPUT}"
      "-DARGS=${args}"
      "-DEXPECT_RC=${C_RC}"
      "-DEXPECT_FILE=${C_FILE}"
      "-DEXPECT_OUT=${C_OUT}"
      "-DEXPECT_ERR=${C_ERR}"
      -P ${JWG_DATA}/run_case.cmake)
endfunction()

set(fixture ${JWG_DATA}/fixture.txt)

# The answers equal the library's own for the same calls (the unit tests
# compare the library with the same files).
jwg_case(reemit_in_place RC 0 INPUT ${fixture}
         FILE in.txt=${JWG_DATA}/fixture.entall.txt ARGS reemit in.txt)
jwg_case(reemit_curves_to_out RC 0 INPUT ${fixture}
         FILE out.txt=${JWG_DATA}/fixture.entallp.txt
         ARGS reemit --curves in.txt -o out.txt)
jwg_case(reemit_overrides RC 0 INPUT ${fixture}
         FILE out.txt=${JWG_DATA}/fixture.overrides.txt
         ARGS reemit --lgrp 0 --lay 3 --col 10 --ltp 2 --wid -1 --tcol 5
              --mbs 4 --scol 255 --curves in.txt -o out.txt)
jwg_case(reemit_leaves_input_when_writing_elsewhere RC 0 INPUT ${fixture}
         FILE in.txt=${fixture} ARGS reemit in.txt -o out.txt)
jwg_case(dump RC 0 INPUT ${fixture} OUT ${JWG_DATA}/fixture.dump.json
         ARGS dump in.txt)

# The version of project(), on standard output, under both spellings.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(jwg_system Windows)
else()
  set(jwg_system ${CMAKE_SYSTEM_NAME})
endif()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/jwg/version.out
     "jwg ${PROJECT_VERSION} (${jwg_system} ${CMAKE_SYSTEM_PROCESSOR})\n")
jwg_case(version RC 0 OUT ${CMAKE_CURRENT_BINARY_DIR}/jwg/version.out
         ARGS --version)
jwg_case(version_short RC 0 OUT ${CMAKE_CURRENT_BINARY_DIR}/jwg/version.out
         ARGS -V)

# Command-line errors and help.
jwg_case(no_arguments RC 2 ERR "usage: jwg")
jwg_case(help RC 0 ARGS --help)
jwg_case(unknown_command RC 2 ERR "unknown command 'frob'" ARGS frob)
jwg_case(dump_missing_file RC 2 ERR "nothere.txt: no such file"
         ARGS dump nothere.txt)
jwg_case(dump_two_files RC 2 ERR "expected one FILE" INPUT ${fixture}
         ARGS dump in.txt in.txt)
jwg_case(reemit_missing_file RC 2 ERR "nothere.txt: no such file"
         ARGS reemit nothere.txt)
jwg_case(reemit_bad_number RC 2 ERR "--col: not a number: '1x'"
         INPUT ${fixture} ARGS reemit --col 1x in.txt)
jwg_case(reemit_option_without_value RC 2 ERR "--lay needs a number"
         INPUT ${fixture} ARGS reemit in.txt --lay)
jwg_case(reemit_unknown_option RC 2 ERR "unknown option '--colour'"
         INPUT ${fixture} ARGS reemit --colour 3 in.txt)
jwg_case(reemit_unwritable_output RC 1 ERR "cannot write"
         INPUT ${fixture} FILE in.txt=${fixture}
         ARGS reemit in.txt -o no/such/folder/out.txt)

# jwg svg: one small golden picture (every entity kind, and k327's answer
# over it); the answer is jwg place --marker 1 on allkinds.txt.
jwg_case(svg_golden RC 0 INPUT ${JWG_DATA}/allkinds.txt
         OUT ${JWG_DATA}/allkinds.svg
         ARGS svg in.txt --answer ${JWG_DATA}/allkinds.answer.txt)
jwg_case(svg_to_file RC 0 INPUT ${JWG_DATA}/allkinds.txt
         FILE out.svg=${JWG_DATA}/allkinds.svg
         ARGS svg in.txt --answer ${JWG_DATA}/allkinds.answer.txt -o out.svg)
jwg_case(svg_missing_file RC 1 ERR "nothere.txt: cannot read"
         ARGS svg nothere.txt)
jwg_case(svg_missing_answer RC 1 ERR "nothere.txt: cannot read"
         INPUT ${fixture} ARGS svg in.txt --answer nothere.txt)
jwg_case(svg_unwritable_output RC 1 ERR "cannot write" INPUT ${fixture}
         ARGS svg in.txt -o no/such/folder/out.svg)
jwg_case(svg_unknown_option RC 2 ERR "unknown option '--frob'"
         INPUT ${fixture} ARGS svg in.txt --frob)
jwg_case(svg_help RC 0 OUT ${JWG_DATA}/svg.help.txt ARGS svg --help)

# jwg check: a clean file, and one line of each kind of problem.
jwg_case(check_clean RC 0 INPUT ${fixture} OUT ${JWG_DATA}/fixture.check.txt
         ARGS check in.txt)
jwg_case(check_findings RC 1 INPUT ${JWG_DATA}/check_findings.txt
         OUT ${JWG_DATA}/check_findings.out.txt ARGS check in.txt)
jwg_case(check_missing_file RC 1 ERR "nothere.txt: cannot read"
         ARGS check nothere.txt)
jwg_case(check_two_files RC 2 ERR "expected one FILE" INPUT ${fixture}
         ARGS check in.txt in.txt)

# Every entity kind drawn once, one mark per answer point, well-formed
# XML: on the hand-made file of every kind, the demo sample, and (where
# the generator is built) generated files in both encodings.
if(NOT CMAKE_CROSSCOMPILING)
  set(svg_inputs ${JWG_DATA}/allkinds.txt ${fixture}
      ${PROJECT_SOURCE_DIR}/scripts/demo/JWC_TEMP.TXT)
  if(K327_BUILD_BENCH)  # jwgen is built with the benchmarks
    foreach(enc cp932 utf8)
      list(APPEND svg_inputs
           "jwgen:$<TARGET_FILE:jwgen> --mix mixed --count 3000 --encoding ${enc}")
    endforeach()
  endif()
  add_test(NAME jwg.svg_every_kind
    COMMAND bash ${JWG_DATA}/svg_test.sh $<TARGET_FILE:jwg>
            ${CMAKE_CURRENT_BINARY_DIR}/jwg/svg_every_kind ${svg_inputs})
endif()
