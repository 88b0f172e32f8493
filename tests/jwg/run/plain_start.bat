REM plain start
REM #jww
REM #cd
REM #h1
REM #e
start prog.exe ok
