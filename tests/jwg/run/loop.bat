REM chains to itself
REM #jww
REM #cd
REM #h1
REM #e
start /w prog.exe chain loop.bat
