# One end-to-end case of jwg, run as `cmake -P`:
#   RUNNER      the command that starts jwg, words joined by "|" (the
#               program, or the Wine wrapper followed by the program)
#   WORK_DIR    a fresh folder for the case
#   INPUT       a file copied into WORK_DIR as in.txt (optional)
#   INPUT_NAME  the name it gets instead of in.txt
#   SETUP       unreadable (in.txt mode 000), folder (in.txt a folder),
#               readonly_folder (WORK_DIR mode 555, in.txt 444); run as an
#               ordinary user when root (whom no mode binds);
#               write_protected (in.txt 444, run as whoever runs the test)
#   ARGS        jwg's arguments, joined by "|" (files relative to WORK_DIR)
#   STDIN       a file given to jwg as its standard input (optional)
#   EXPECT_RC   the exit code
#   EXPECT_FILE a file in WORK_DIR and the file it must equal, as FILE=GOLDEN
#   EXPECT_OUT  a file the standard output must equal (CR LF read as LF)
#   EXPECT_OUT_BYTES a file the standard output must equal byte for byte
#   EXPECT_OUT_RE a regular expression the standard output must match
#   EXPECT_ERR  a regular expression the standard error must match
string(REPLACE "|" ";" RUNNER "${RUNNER}")
string(REPLACE "|" ";" ARGS "${ARGS}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(NOT INPUT_NAME)
  set(INPUT_NAME in.txt)
endif()
if(INPUT)
  file(COPY_FILE "${INPUT}" "${WORK_DIR}/${INPUT_NAME}")
endif()
if(SETUP STREQUAL "folder")
  file(MAKE_DIRECTORY "${WORK_DIR}/in.txt")
elseif(SETUP STREQUAL "write_protected")
  file(CHMOD "${WORK_DIR}/in.txt" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
elseif(SETUP STREQUAL "unreadable")
  execute_process(COMMAND chmod 000 "${WORK_DIR}/in.txt")
elseif(SETUP STREQUAL "readonly_folder")
  file(CHMOD "${WORK_DIR}/in.txt" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  file(CHMOD "${WORK_DIR}" PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
if(SETUP MATCHES "unreadable|readonly")
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(uid STREQUAL "0")
    set(RUNNER setpriv --reuid=65534 --regid=65534 --clear-groups ${RUNNER})
  endif()
endif()

set(stdin_option)
if(STDIN)
  set(stdin_option INPUT_FILE "${STDIN}")
endif()
execute_process(
  COMMAND ${RUNNER} ${ARGS}
  WORKING_DIRECTORY "${WORK_DIR}"
  ${stdin_option}
  RESULT_VARIABLE rc
  OUTPUT_FILE "${WORK_DIR}.stdout"
  ERROR_VARIABLE err)
if(SETUP STREQUAL "readonly_folder")
  file(CHMOD "${WORK_DIR}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
set(stdout_file "${WORK_DIR}.stdout")
file(READ "${stdout_file}" out)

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

if(EXPECT_OUT_BYTES)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                  "${stdout_file}" "${EXPECT_OUT_BYTES}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "standard output (${stdout_file}) differs from "
                        "${EXPECT_OUT_BYTES}")
  endif()
endif()

if(EXPECT_OUT_RE AND NOT out MATCHES "${EXPECT_OUT_RE}")
  message(FATAL_ERROR "standard output does not match '${EXPECT_OUT_RE}':\n${out}")
endif()

if(EXPECT_ERR AND NOT err MATCHES "${EXPECT_ERR}")
  message(FATAL_ERROR "standard error does not match '${EXPECT_ERR}':\n${err}")
endif()
