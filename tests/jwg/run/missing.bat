REM missing
REM #jww
REM #cd
REM #h1
REM #e
start /w absent.exe
