REM zc
REM #jww
REM #cd
REM #zc
REM #h1
REM #e
start /w prog.exe ok
