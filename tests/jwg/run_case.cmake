# One end-to-end case of jwg, run as `cmake -P`:
#   RUNNER      the command that starts jwg, words joined by "|" (the
#               program, or the Wine wrapper followed by the program)
#   WORK_DIR    a fresh folder for the case
#   INPUT       an exchange file copied into WORK_DIR as in.txt (optional)
#   ARGS        jwg's arguments, joined by "|" (files relative to WORK_DIR)
#   EXPECT_RC   the exit code
#   EXPECT_FILE a file in WORK_DIR and the file it must equal, as FILE=GOLDEN
#   EXPECT_OUT  a file the standard output must equal (CR LF read as LF)
#   EXPECT_ERR  a regular expression the standard error must match
string(REPLACE "|" ";" RUNNER "${RUNNER}")
string(REPLACE "|" ";" ARGS "${ARGS}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(INPUT)
  file(COPY_FILE "${INPUT}" "${WORK_DIR}/in.txt")
endif()

execute_process(
  COMMAND ${RUNNER} ${ARGS}
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

if(NOT rc STREQUAL EXPECT_RC)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECT_RC}\nstdout:\n${out}\nstderr:\n${err}")
endif()

if(EXPECT_FILE)
  string(REPLACE "=" ";" pair "${EXPECT_FILE}")
  list(GET pair 0 produced)
  list(GET pair 1 golden)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                  "${WORK_DIR}/${produced}" "${golden}"
                  RESULT_VARIABLE differ)
  if(differ)
    file(READ "${WORK_DIR}/${produced}" got)
    message(FATAL_ERROR "${produced} differs from ${golden}:\n${got}")
  endif()
endif()

if(EXPECT_OUT)
  file(READ "${EXPECT_OUT}" want)
  string(REPLACE "\r\n" "\n" out "${out}")
  if(NOT out STREQUAL want)
    file(WRITE "${WORK_DIR}/stdout.txt" "${out}")
    message(FATAL_ERROR "standard output differs from ${EXPECT_OUT}; "
                        "see ${WORK_DIR}/stdout.txt")
  endif()
endif()

if(EXPECT_ERR AND NOT err MATCHES "${EXPECT_ERR}")
  message(FATAL_ERROR "standard error does not match '${EXPECT_ERR}':\n${err}")
endif()
