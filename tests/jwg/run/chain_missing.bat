REM chains to a launcher that is not there
REM #jww
REM #cd
REM #h1
REM #e
start /w prog.exe chain absent.bat
