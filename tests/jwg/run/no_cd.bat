REM no cd
REM #jww
REM #h1
REM #e
start /w prog.exe ok
