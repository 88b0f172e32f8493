REM nothing
REM #jww
REM #cd
REM #h1
REM #e
start /w prog.exe nothing
