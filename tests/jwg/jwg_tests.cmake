# End-to-end tests of the jwg program on a fixture exchange file. The
# Windows build runs jwg.exe under Wine.
set(JWG_DATA ${CMAKE_CURRENT_LIST_DIR})
if(CMAKE_CROSSCOMPILING)
  set(JWG_RUNNER bash ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:jwg>)
else()
  set(JWG_RUNNER $<TARGET_FILE:jwg>)
endif()

# jwg_case(NAME RC <rc> [INPUT file] [INPUT_NAME name] [SETUP what] [STDIN file]
#          [FILE produced=golden] [OUT golden] [OUT_BYTES golden]
#          [OUT_RE regex] [ERR regex] ARGS ...)   (see run_case.cmake)
function(jwg_case name)
  cmake_parse_arguments(C "" "RC;INPUT;INPUT_NAME;SETUP;STDIN;FILE;OUT;OUT_BYTES;OUT_RE;ERR"
                        "ARGS" ${ARGN})
  # Lists travel to the script joined by "|".
  string(REPLACE ";" "|" runner "${JWG_RUNNER}")
  string(REPLACE ";" "|" args "${C_ARGS}")
  add_test(NAME jwg.${name}
    COMMAND ${CMAKE_COMMAND}
      "-DRUNNER=${runner}"
      "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/jwg/${name}"
      "-DINPUT=${C_INPUT}"
      "-DINPUT_NAME=${C_INPUT_NAME}"
      "-DSETUP=${C_SETUP}"
      "-DSTDIN=${C_STDIN}"
      "-DEXPECT_OUT_BYTES=${C_OUT_BYTES}"
      "-DEXPECT_OUT_RE=${C_OUT_RE}"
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

# Command lines, their exit codes, messages and output, and whether FILE
# changed. The system's reasons differ in wording from Linux to Windows.
if(CMAKE_CROSSCOMPILING)
  set(no_such_file ".")
else()
  set(no_such_file "No such file or directory")
endif()
set(hint "\nTry 'jwg [a-z]+ --help' for more information")
# Under Wine (some 2 s a start) a representative subset: one subcommand.
if(CMAKE_CROSSCOMPILING)
  set(jwg_subs place)
else()
  set(jwg_subs dump reemit place svg check)
endif()

jwg_case(no_arguments RC 2 ERR "usage: jwg")
jwg_case(help RC 0 OUT_RE "usage: jwg COMMAND.*place" ARGS --help)
jwg_case(unknown_command RC 2 ERR "^jwg: unknown command 'frob'\nTry 'jwg --help'"
         ARGS frob)
foreach(sub IN LISTS jwg_subs)
  jwg_case(${sub}_help RC 0 OUT_RE "^usage: jwg ${sub} .*-h, --help"
           ARGS ${sub} --help)
  jwg_case(${sub}_help_short RC 0 OUT_RE "^usage: jwg ${sub} "
           INPUT ${fixture} FILE in.txt=${fixture} ARGS ${sub} in.txt -h)
  jwg_case(${sub}_missing_file RC 1
           ERR "^jwg ${sub}: nothere.txt: ${no_such_file}" ARGS ${sub} nothere.txt)
  jwg_case(${sub}_no_file RC 2 ERR "^jwg ${sub}: FILE is missing${hint}"
           ARGS ${sub})
  jwg_case(${sub}_two_files RC 2 ERR "one FILE only; also given 'b.txt'${hint}"
           ARGS ${sub} in.txt b.txt)
  jwg_case(${sub}_unknown_option RC 2 ERR "unknown option '--colour'${hint}"
           INPUT ${fixture} FILE in.txt=${fixture} ARGS ${sub} --colour 3 in.txt)
endforeach()

# Never write over what is not an exchange file, unless told so.
foreach(sub IN LISTS jwg_subs)
  if(sub MATCHES "^(dump|svg|check)$")  # they never write over FILE
    continue()
  endif()
  foreach(kind bin txt)
    jwg_case(${sub}_refuses_${kind} RC 1
             ERR "^jwg ${sub}: in.txt: not an exchange file \\(.*\\); left as it was"
             INPUT ${JWG_DATA}/not_exchange.${kind}
             FILE in.txt=${JWG_DATA}/not_exchange.${kind} ARGS ${sub} in.txt)
  endforeach()
  jwg_case(${sub}_forced RC 0 INPUT ${JWG_DATA}/not_exchange.bin
           ARGS ${sub} --force in.txt)
endforeach()
jwg_case(place_refuses_binary_why RC 1 ERR "binary data: a NUL byte at line 3, byte 8"
         INPUT ${JWG_DATA}/not_exchange.bin ARGS place in.txt)
jwg_case(place_refuses_text_why RC 1
         ERR "its first line, .Dear author,., is not one the host begins with"
         INPUT ${JWG_DATA}/not_exchange.txt ARGS place in.txt)
# Writing elsewhere reads the file and leaves it alone.
jwg_case(place_other_file_to_out RC 0 INPUT ${JWG_DATA}/not_exchange.txt
         FILE in.txt=${JWG_DATA}/not_exchange.txt ARGS place in.txt -o out.txt)

# The answer to standard output; options as --opt=value; "--".
jwg_case(place_to_stdout RC 0 INPUT ${fixture} FILE in.txt=${fixture}
         OUT_BYTES ${JWG_DATA}/fixture.place.txt
         ERR "^2 points placed, 0 duplicate base points skipped \\(1 text, 1 dimension\\)\n$"
         ARGS place in.txt -o -)
jwg_case(reemit_to_stdout RC 0 INPUT ${fixture} FILE in.txt=${fixture}
         OUT_BYTES ${JWG_DATA}/fixture.entall.txt ARGS reemit -o - in.txt)
jwg_case(reemit_options_with_equals RC 0 INPUT ${fixture}
         FILE out.txt=${JWG_DATA}/fixture.overrides.txt
         ARGS reemit --lgrp=0 --lay=3 --col=10 --ltp=2 --wid=-1 --tcol=5
              --mbs=4 --scol=255 --curves in.txt --output=out.txt)
jwg_case(dump_after_double_dash RC 0 INPUT ${fixture} INPUT_NAME -in.txt
         OUT ${JWG_DATA}/fixture.dump.json ARGS dump -- -in.txt)
jwg_case(place_in_place RC 0 INPUT ${fixture}
         FILE in.txt=${JWG_DATA}/fixture.place.txt ARGS place in.txt)
# The friendlier place options; the old spellings still work.
jwg_case(place_marker_names RC 0 INPUT ${fixture}
         FILE out.txt=${JWG_DATA}/fixture.place_markers.txt
         ERR "^2 markers placed"
         ARGS place --marker circle --scale=2 --color sxf:3 in.txt -o out.txt)
jwg_case(place_marker_numbers RC 0 INPUT ${fixture}
         FILE out.txt=${JWG_DATA}/fixture.place_markers.txt
         ARGS place --marker 1 --scale 2 --color 12 in.txt -o out.txt)
# -1 ("no marker") means points, as it says.
jwg_case(place_marker_minus_one_is_points RC 0 INPUT ${fixture}
         FILE out.txt=${JWG_DATA}/fixture.place.txt
         ARGS place --marker -1 --scale 2 in.txt -o out.txt)
jwg_case(place_points_after_marker RC 0 INPUT ${fixture}
         FILE out.txt=${JWG_DATA}/fixture.place.txt
         ARGS place --marker cross --points in.txt -o out.txt)

# Every numeric option's range, stated in the message; nothing written.
set(range_cases
  "place|--marker|7|not a shape \\(asterisk, circle, dot, plus, square, triangle, cross, 0-6, or -1 for points\\)"
  "place|--color|266|out of range \\(current, 1-9, sxf:1-256, or a list position from -1 to 265\\)"
  "place|--scale|abc|'abc' is not a number"
  "reemit|--lgrp|99|'99' is out of range \\(-1 or 0-15\\)"
  "place|--scale|1e-300|'1e-300' is out of range \\(a number above 1E-10 and at most 10000\\)"
  "reemit|--ltp|99999999999|'99999999999' is out of range \\(-1, 1-9, 11-19 or 31 or more\\)"
  "place|--marker|x|not a shape"
  "place|--color|-2|out of range"
  "place|--color|sxf:0|out of range"
  "place|--color|sxf:257|out of range"
  "place|--color|red|not a colour"
  "place|--scale|0|out of range \\(a number above 1E-10 and at most 10000\\)"
  "place|--scale|-2|out of range \\(a number above 1E-10 and at most 10000\\)"
  "place|--scale|1e-10|out of range"
  "place|--scale|10000.5|out of range"
  "place|--scale|1e400|'1e400' is out of range"
  "place|--scale|1e-400|'1e-400' is out of range"
  "place|--scale|nan|out of range"
  "place|--scale|1e|'1e' is not a number"
  "place|--scale|inf|out of range"
  "place|--color|-99999999999|out of range"
  "place|--marker|99999999999|not a shape"
  "reemit|--lgrp|-2|out of range \\(-1 or 0-15\\)"
  "reemit|--lay|16|out of range \\(-1 or 0-15\\)"
  "reemit|--col|99999|out of range \\(-1, 1-10 or 101-356\\)"
  "reemit|--col|0|out of range \\(-1, 1-10 or 101-356\\)"
  "reemit|--col|11|out of range"
  "reemit|--col|1x|'1x' is not a whole number"
  "reemit|--ltp|10|out of range \\(-1, 1-9, 11-19 or 31 or more\\)"
  "reemit|--wid|30001|out of range \\(-1 or 0-30000\\)"
  "reemit|--tcol|10|out of range \\(-1, 1-9 or 101-356\\)"
  "reemit|--mbs|9|out of range \\(-1 or 0-8\\)"
  "reemit|--scol|16777216|out of range \\(0-16777215\\)")
if(CMAKE_CROSSCOMPILING)
  list(SUBLIST range_cases 0 6 range_cases)  # one of each kind under Wine
endif()
foreach(row IN LISTS range_cases)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 sub)
  list(GET row 1 option)
  list(GET row 2 value)
  list(GET row 3 pattern)
  string(REGEX REPLACE "[^a-z0-9]" "_" id "${sub}${option}_${value}")
  jwg_case(range_${id} RC 2 ERR "^jwg ${sub}: ${option}: .*${pattern}.*${hint}"
           INPUT ${fixture} FILE in.txt=${fixture}
           ARGS ${sub} ${option} ${value} in.txt)
endforeach()
# The smallest scale the writer keeps is written as given, not as 1.
jwg_case(place_scale_near_least RC 0 INPUT ${fixture}
         OUT_RE "\npt [-0-9.E]+ [-0-9.E]+ 2E-10 0 -2\r\n"
         ARGS place --marker circle --scale 2e-10 in.txt -o -)
# An option that changes nothing is said so; the answer is the plain one.
jwg_case(place_scale_on_points_warns RC 0 INPUT ${fixture}
         OUT_BYTES ${JWG_DATA}/fixture.place.txt
         ERR "^jwg place: warning: --scale has no effect on points"
         ARGS place --scale 2 in.txt -o -)
# jwg help CMD is jwg CMD --help.
jwg_case(help_command RC 0 OUT_RE "^usage: jwg check .*-h, --help"
         ARGS help check)
jwg_case(help_unknown_command RC 2 ERR "^jwg: unknown command 'frob'"
         ARGS help frob)

# "-" reads standard input, its bytes as they are (CR LF, code pages);
# an answer to it goes to standard output.
jwg_case(dump_stdin RC 0 STDIN ${fixture} OUT ${JWG_DATA}/fixture.dump.json
         ARGS dump -)
jwg_case(check_stdin RC 1 STDIN ${JWG_DATA}/check_findings.txt
         OUT ${JWG_DATA}/check_findings.out.txt ARGS check --force -)
jwg_case(svg_stdin RC 0 STDIN ${JWG_DATA}/allkinds.txt
         OUT ${JWG_DATA}/allkinds.svg
         ARGS svg - --answer ${JWG_DATA}/allkinds.answer.txt)
jwg_case(place_stdin_to_stdout RC 0 STDIN ${fixture}
         OUT_BYTES ${JWG_DATA}/fixture.place.txt ARGS place -)
jwg_case(reemit_stdin_to_out RC 0 STDIN ${fixture}
         FILE out.txt=${JWG_DATA}/fixture.entall.txt ARGS reemit - -o out.txt)
jwg_case(svg_stdin_twice RC 1
         ERR "^jwg svg: standard input: already read for another file\n$"
         STDIN ${JWG_DATA}/allkinds.txt ARGS svg - --answer -)

jwg_case(reemit_scol_needs_col_10 RC 2 ERR "--scol only applies with --col 10"
         INPUT ${fixture} FILE in.txt=${fixture} ARGS reemit --scol 255 in.txt)
jwg_case(reemit_option_without_value RC 2 ERR "--lay needs N${hint}"
         INPUT ${fixture} ARGS reemit in.txt --lay)
jwg_case(reemit_flag_with_value RC 2 ERR "--curves takes no value"
         INPUT ${fixture} ARGS reemit --curves=1 in.txt)

# A Japanese file name as argument, and in a message (UTF-8 when redirected).
jwg_case(dump_japanese_name RC 0 INPUT ${fixture} INPUT_NAME 図面.txt
         OUT ${JWG_DATA}/fixture.dump.json ARGS dump 図面.txt)
jwg_case(place_japanese_name RC 0 INPUT ${fixture} INPUT_NAME 図面.txt
         FILE 図面.txt=${JWG_DATA}/fixture.place.txt ARGS place 図面.txt)
jwg_case(dump_japanese_name_missing RC 1 ERR "^jwg dump: 無い図面.txt: ${no_such_file}"
         ARGS dump 無い図面.txt)

# What the file system refuses, with the system's reason (Linux: the modes
# bind only an ordinary user, so root runs these as one).
if(NOT CMAKE_CROSSCOMPILING)
  foreach(sub dump reemit place)
    jwg_case(${sub}_unreadable RC 1 ERR "^jwg ${sub}: in.txt: Permission denied\n$"
             INPUT ${fixture} SETUP unreadable FILE in.txt=${fixture}
             ARGS ${sub} in.txt)
    jwg_case(${sub}_folder RC 1 ERR "^jwg ${sub}: in.txt: Is a directory\n$"
             SETUP folder ARGS ${sub} in.txt)
  endforeach()
  # FILE read-only in a read-only folder: refused before the work, or,
  # forced, neither replaced nor written in place.
  foreach(sub reemit place)
    jwg_case(${sub}_readonly_folder RC 1
             ERR "^jwg ${sub}: in.txt: Permission denied; left as it was \\(--force writes over it\\)\n$"
             INPUT ${fixture} SETUP readonly_folder FILE in.txt=${fixture}
             ARGS ${sub} in.txt)
    jwg_case(${sub}_readonly_folder_forced RC 1
             ERR "^jwg ${sub}: in.txt: cannot write: Permission denied; the file is as it was\n$"
             INPUT ${fixture} SETUP readonly_folder FILE in.txt=${fixture}
             ARGS ${sub} --force in.txt)
  endforeach()
  # Every kind of target, as root and as a normal user.
  add_test(NAME jwg.write_targets
    COMMAND bash ${JWG_DATA}/write_targets_test.sh $<TARGET_FILE:jwg>
            ${fixture} ${CMAKE_CURRENT_BINARY_DIR}/jwg)
  jwg_case(dump_device RC 1 ERR "^jwg dump: /dev/null: not a regular file"
           ARGS dump /dev/null)
endif()

# A write-protected FILE is refused unless forced, and stays protected;
# OUT naming FILE is writing over FILE (place), or refused (svg).
jwg_case(place_write_protected RC 1
         ERR "^jwg place: in.txt: .+; left as it was \\(--force writes over it\\)\n$"
         INPUT ${fixture} SETUP write_protected FILE in.txt=${fixture}
         ARGS place in.txt)
jwg_case(place_write_protected_forced RC 0
         INPUT ${fixture} SETUP write_protected
         FILE in.txt=${JWG_DATA}/fixture.place.txt ARGS place --force in.txt)
jwg_case(place_out_is_file RC 0 INPUT ${fixture}
         FILE in.txt=${JWG_DATA}/fixture.place.txt ARGS place in.txt -o ./in.txt)
jwg_case(svg_out_is_file RC 1
         ERR "^jwg svg: \\./in\\.txt: the same file as the input 'in\\.txt'; not written\n$"
         INPUT ${fixture} FILE in.txt=${fixture} ARGS svg in.txt -o ./in.txt)
jwg_case(svg_out_is_answer RC 1
         ERR "^jwg svg: \\./ans\\.txt: the same file as the input 'ans\\.txt'; not written\n$"
         INPUT ${fixture} INPUT_NAME ans.txt FILE ans.txt=${fixture}
         ARGS svg ${fixture} --answer ans.txt -o ./ans.txt)

jwg_case(reemit_unwritable_output RC 1
         ERR "^jwg reemit: no/such/folder/out.txt: cannot write: ${no_such_file}"
         INPUT ${fixture} FILE in.txt=${fixture}
         ARGS reemit in.txt -o no/such/folder/out.txt)

if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME jwg.manpage_names_every_option
    COMMAND bash ${JWG_DATA}/manpage_test.sh $<TARGET_FILE:jwg>
            ${PROJECT_SOURCE_DIR}/docs/jwg.1)
endif()

if(CMAKE_CROSSCOMPILING)
  # jwg.exe writing to a console (a terminal under Wine).
  add_test(NAME jwg.wine_console
    COMMAND bash ${JWG_DATA}/wine_console_test.sh
            ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh $<TARGET_FILE:jwg>
            ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(jwg.wine_console PROPERTIES SKIP_RETURN_CODE 77)
endif()

# jwg svg: one small golden picture (every entity kind, and k327's answer
# over it); the answer is jwg place --marker 1 on allkinds.txt.
jwg_case(svg_golden RC 0 INPUT ${JWG_DATA}/allkinds.txt
         OUT ${JWG_DATA}/allkinds.svg
         ARGS svg in.txt --answer ${JWG_DATA}/allkinds.answer.txt)
jwg_case(svg_to_file RC 0 INPUT ${JWG_DATA}/allkinds.txt
         FILE out.svg=${JWG_DATA}/allkinds.svg
         ARGS svg in.txt --answer=${JWG_DATA}/allkinds.answer.txt -o out.svg)
# Texts far too small at the drawing's scale: grown to the minimum size
# about their base points, the picture widened for the one that runs off
# the drawing, a vertical one in its column, one of hair-thin characters
# no longer than the picture; --text-to-scale keeps them.
jwg_case(svg_small_texts_legible RC 0 INPUT ${JWG_DATA}/small_texts.txt
         OUT ${JWG_DATA}/small_texts.svg ARGS svg in.txt)
jwg_case(svg_small_texts_to_scale RC 0 INPUT ${JWG_DATA}/small_texts.txt
         OUT ${JWG_DATA}/small_texts.to_scale.svg
         ARGS svg --text-to-scale in.txt)
jwg_case(svg_missing_answer RC 1
         ERR "^jwg svg: nothere.txt: ${no_such_file}"
         INPUT ${fixture} ARGS svg in.txt --answer nothere.txt)
jwg_case(svg_unwritable_output RC 1
         ERR "^jwg svg: no/such/folder/out.svg: cannot write: ${no_such_file}"
         INPUT ${fixture} ARGS svg in.txt -o no/such/folder/out.svg)

# jwg check: a clean file, and one line of each kind of problem (read
# with --force: its bad bytes and its NUL make it no exchange file).
jwg_case(check_clean RC 0 INPUT ${fixture} OUT ${JWG_DATA}/fixture.check.txt
         ARGS check in.txt)
jwg_case(check_findings RC 1 INPUT ${JWG_DATA}/check_findings.txt
         OUT ${JWG_DATA}/check_findings.out.txt ARGS check --force in.txt)
jwg_case(check_refuses_what_is_no_exchange_file RC 1
         INPUT ${JWG_DATA}/check_findings.txt
         ERR "^jwg check: in.txt: not an exchange file \\(binary data: a NUL byte at line 13, byte 129\\); --force reads it all the same\n$"
         ARGS check in.txt)
jwg_case(check_invalid_utf8_where RC 1 INPUT ${JWG_DATA}/bad_utf8.txt
         OUT_RE "\nline 2: not valid UTF-8 from byte 24: nothing of the file is read\n1 finding\n$"
         ERR "not valid UTF-8 at line 2, byte 24" ARGS check --force in.txt)
# jwg check on answers: k327's (every answer of the tree: exchange_file)
# is clean; one of each mistake, each on its line.
jwg_case(check_answer_k327 RC 0 INPUT ${JWG_DATA}/fixture.place.txt
         OUT_RE "\nread as an answer: --answer\n.*\nevery line read\n$"
         ARGS check --selection ${fixture} in.txt)
jwg_case(check_answer_mistakes RC 1 INPUT ${JWG_DATA}/check_answer_mistakes.txt
         OUT ${JWG_DATA}/check_answer_mistakes.out.txt
         ARGS check --selection ${fixture} in.txt)
jwg_case(check_answer_hq_first RC 1 INPUT ${JWG_DATA}/check_answer_hq.txt
         OUT_RE "\nline 1: hq first: the host carries out nothing of this answer[^\n]*\n1 finding\n$"
         ARGS check --answer in.txt)

# Which files are exchange files (every sample and generated file is one),
# and what the commands do with the others.
if(NOT CMAKE_CROSSCOMPILING)
  set(jwgen_for_test "")
  if(K327_BUILD_BENCH)
    set(jwgen_for_test $<TARGET_FILE:jwgen>)
  endif()
  add_test(NAME jwg.exchange_file
    COMMAND bash ${JWG_DATA}/exchange_file_test.sh $<TARGET_FILE:jwg>
            ${CMAKE_CURRENT_BINARY_DIR}/jwg/exchange_file ${PROJECT_SOURCE_DIR}
            ${jwgen_for_test})
endif()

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

  # The pictures as a browser shows them: the demo with k327's answer,
  # and every kind with its answer, rendered by headless Chromium.
  add_test(NAME jwg.svg_in_browser
    COMMAND bash ${JWG_DATA}/svg_browser_test.sh $<TARGET_FILE:jwg>
            ${CMAKE_CURRENT_BINARY_DIR}/jwg/svg_in_browser
            demo=${PROJECT_SOURCE_DIR}/scripts/demo/JWC_TEMP.TXT=place
            allkinds=${JWG_DATA}/allkinds.txt=${JWG_DATA}/allkinds.answer.txt)
endif()

if(NOT CMAKE_CROSSCOMPILING)
  # dump streams its JSON, and stops when the reader of its output goes.
  add_test(NAME jwg.dump_streams
    COMMAND bash ${JWG_DATA}/pipe_test.sh $<TARGET_FILE:jwg>
            ${CMAKE_CURRENT_BINARY_DIR}/jwg)
endif()

# apply: a table of answers on a small selection (small_bz.txt for the
# units), each giving AFTER byte for byte, its exit code and what stderr
# must tell.
set(apply_dir ${JWG_DATA}/apply)
set(apply_cases
  "every_kind|0|added 12 \\(line 3, circle 1, arc 1, text 2, point 1, mark 1, dim 1, sl3 1, sc 1\\)"
  "current_settings|0|added 2 \\(text 1, point 1\\)"
  "hd_only|0|deleted 4 \\(line 3, text 1\\) \\(hd\\)\nadded 0"
  "hd_new|1|line 2: an entity before any layer line.*\ndeleted 4 .*\nadded 1 \\(point 1\\)"
  "hd_late|0|deleted 4 .*\nadded 1 \\(point 1\\)"
  "hq|0|not executed \\(hq\\)"
  "he|0|line 1: he: show an error message: 図形がありません"
  "told|0|line 3: h#: show a notice: お知らせ\nline 4: hr: .*not followed.*\nline 5: h/: .*NEXT.BAT \\(not followed\\)"
  "unknown|1|line 1: ignored: unknown code \"frob\"\nline 2: ignored: too few tokens for \"ci\".*\nline 3: \"hk\" is a line the host writes.*\nline 5: hq after the first line"
  "cut|1|line 2: the last line has no line end"
  "utf8_answer|1|line 2: characters the selection's code page does not hold"
  "bz_first|0|added 1"
  "bz_late|1|line 1: an entity in drawing units, but the selection is in paper"
  "no_bz|1|line 1: an entity in drawing units")
foreach(case IN LISTS apply_cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  # Under Wine (some seconds a start) the cases of the encodings and hd.
  if(CMAKE_CROSSCOMPILING AND NOT name MATCHES "^(every_kind|hd_new|utf8_answer|told)$")
    continue()
  endif()
  list(GET case 1 rc)
  list(GET case 2 err)
  set(selection ${apply_dir}/small.txt)
  if(name MATCHES "bz")
    set(selection ${apply_dir}/small_bz.txt)
  endif()
  jwg_case(apply_${name} RC ${rc} ERR "${err}"
           FILE after.txt=${apply_dir}/${name}.after.txt
           ARGS apply ${selection} ${apply_dir}/${name}.answer.txt -o after.txt)
endforeach()
if(CMAKE_CROSSCOMPILING)
  # On Windows the host runs transformations; jwg run says so.
  jwg_case(run_not_offered RC 1 ERR "jwg run is not offered on this system"
           ARGS run ${JWG_DATA}/run/clean.bat ${apply_dir}/small.txt)
endif()
# Chained: AFTER applied on again keeps everything it held.
jwg_case(apply_chained RC 0 FILE after.txt=${apply_dir}/chained.after.txt
         ARGS apply ${apply_dir}/current_settings.after.txt
              ${apply_dir}/current_settings.answer.txt -o after.txt)
jwg_case(apply_missing_answer RC 2 ERR "SELECTION and ANSWER are needed"
         ARGS apply ${apply_dir}/small.txt)
jwg_case(apply_not_a_selection RC 1 ERR "not an exchange file"
         ARGS apply ${JWG_DATA}/not_exchange.txt ${apply_dir}/hd_new.answer.txt)
jwg_case(apply_utf16_selection RC 1 ERR "in UTF-16"
         ARGS apply ${apply_dir}/utf16.txt ${apply_dir}/hd_new.answer.txt)
# k327's answer applied, and hd with the selection re-sent (Linux).
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME jwg.apply_whole_answers
    COMMAND bash ${JWG_DATA}/apply_test.sh $<TARGET_FILE:jwg>
            ${CMAKE_CURRENT_BINARY_DIR}/jwg/apply_whole_answers
            ${PROJECT_SOURCE_DIR}/tests/data/host_sample.txt
            ${PROJECT_SOURCE_DIR}/scripts/demo/JWC_TEMP.TXT
            ${PROJECT_SOURCE_DIR}/tests/examples/selection.cp932.txt)
endif()

# run (Linux): launchers with each trap a user trips over (one finding
# each), a clean one, and programs that hang, fail, answer nothing, half a
# file or an error. The stand-in program is tests/jwg/run/prog, a native
# "prog" beside the launchers' "prog.exe".
if(NOT CMAKE_CROSSCOMPILING)
  set(run_dir ${JWG_DATA}/run)
  set(run_sel ${PROJECT_SOURCE_DIR}/tests/examples/selection.cp932.txt)
  set(run_cases
    "clean|0|program: prog ok \\(native\\)\nexit code: 0\n.*added 1 \\(point 1\\)\n$"
    "no_jww|1|launcher: no #jww or #jw"
    "no_cd|1|launcher: no #cd: the host writes JWC_TEMP.TXT in its own folder"
    "hc_first|1|launcher line 4: #hc not after an #h1-#h4"
    "hm_before_cd|1|launcher line 3: #hm before #cd"
    "plain_start|1|launcher line 6: plain start returns at once.*「未実行」"
    "zc|1|launcher line 4: #zc declared, but the selection holds no cc lines"
    "bz|1|launcher line 4: #bz declared, but the selection holds no bz line"
    "option|1|launcher line 4: #c asks the user for an option.*\nlauncher line 5: #f asks"
    "late|1|launcher line 3: #cd starts after the 10th byte"
    "other_lines|1|launcher line 2: not run: echo off\nlauncher line 8: not run: del tmp.txt"
    "hang|1|killed after the time limit"
    "fail|1|exit code: 3"
    "nothing|1|exit code: 0\n.*not executed \\(hq\\): the drawing stays as it was\n$"
    "half|1|line 2: the last line has no line end"
    "error|1|line 1: he: show an error message: nothing selected"
    "missing|1|neither absent nor absent.exe is in the launcher's folder"
    "outside|1|the program '..\\\\prog.exe' is not in the launcher's folder")
  foreach(case IN LISTS run_cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 rc)
    list(GET case 2 out)
    jwg_case(run_${name} RC ${rc} OUT_RE "${out}"
             ARGS run --timeout 1 ${run_dir}/${name}.bat ${run_sel})
  endforeach()
  # The menu item's number as %1 and the clicked point as hp1 arrive.
  jwg_case(run_menu_and_point RC 0
           OUT_RE "menu: 3 c\n.*line 2: h#: show a notice: args args 3\n"
           FILE after.txt=${run_dir}/menu_and_point.after.txt
           ARGS run --menu 3 --point 12.5,-7 ${run_dir}/args.bat ${run_sel}
                -o after.txt)
  # AFTER on standard output, the summary beside it on standard error.
  jwg_case(run_to_stdout RC 0 OUT_RE "^hk 0\n.*\npt 1 1\r?\n$"
           ERR "^program: prog ok \\(native\\)"
           ARGS run ${run_dir}/clean.bat ${run_sel} -o -)
  # --follow: a chain to a launcher beside the first (named in capitals,
  # as Windows finds it) runs on the drawing the first answer left; hr is
  # followed once; a chain anywhere else is refused with a finding, and a
  # chain that comes back to itself ends at 10 runs.
  set(follow_cases
    "chain|0|run 1: chain.bat\n.*NEXT.BAT \\(followed: run 2\\)\n.*run 2: next.bat \\(h/ of run 1\\)\nprogram: prog second .*added 1 \\(point 1\\)\nAFTER: the drawing after run 2\n$"
    "chain_up|1|line 2: h/: .*\\(not followed: '\\.\\./x.bat' is not a bare file name"
    "chain_sub|1|line 2: h/: .*\\(not followed: 'sub/x.bat' is not a bare file name"
    "chain_drive|1|line 2: h/: .*\\(not followed: 'C:\\\\x.bat' is not a bare file name"
    "chain_missing|1|line 2: h/: .*\\(not followed: no launcher 'absent.bat' beside this one\\)"
    "repeat|0|run 2: repeat.bat \\(hr of run 1\\)\n.*line 2: hr: .*\\(not followed: a repeat is followed once\\)\n.*AFTER: the drawing after run 2\n$"
    "loop|1|run 10: loop.bat \\(h/ of run 9\\)\n.*\\(not followed: 10 runs, the most jwg run follows.*AFTER: the drawing after run 10\n$")
  foreach(case IN LISTS follow_cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 rc)
    list(GET case 2 out)
    set(after)
    if(EXISTS ${run_dir}/${name}.after.txt)
      set(after FILE after.txt=${run_dir}/${name}.after.txt)
    endif()
    jwg_case(run_follow_${name} RC ${rc} OUT_RE "${out}" ${after}
             ARGS run --follow --timeout 5 ${run_dir}/${name}.bat ${run_sel}
                  -o after.txt)
  endforeach()
  # Without --follow the chain is only reported: one run, its AFTER.
  jwg_case(run_chain_not_followed RC 0
           OUT_RE "^program: prog chain NEXT.BAT .*NEXT.BAT \\(not followed\\)\n.*added 1 \\(point 1\\)\n$"
           ARGS run ${run_dir}/chain.bat ${run_sel})
  # The tool folder is gone afterwards, unless --keep; a hang is killed at
  # the time limit.
  add_test(NAME jwg.run_tool_folder
    COMMAND bash ${JWG_DATA}/run_test.sh $<TARGET_FILE:jwg> ${run_dir}
            ${CMAKE_CURRENT_BINARY_DIR}/jwg/run_tool_folder ${run_sel})
endif()
# The report opens in headless Chromium and shows both pictures.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME jwg.run_report
    COMMAND bash ${JWG_DATA}/report_test.sh $<TARGET_FILE:jwg>
            ${CMAKE_BINARY_DIR}/examples/frame.bat
            ${PROJECT_SOURCE_DIR}/tests/examples/selection.cp932.txt
            ${CMAKE_CURRENT_BINARY_DIR}/jwg/run_report)
  set_tests_properties(jwg.run_report PROPERTIES SKIP_RETURN_CODE 77)
endif()
