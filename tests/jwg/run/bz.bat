REM bz
REM #jww
REM #cd
REM #bz
REM #h1
REM #e
start /w prog.exe ok
