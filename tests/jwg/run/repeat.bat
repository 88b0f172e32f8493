REM asks to be run again
REM #jww
REM #cd
REM #h1
REM #e
start /w prog.exe repeat
