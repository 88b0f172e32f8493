REM chains to a launcher on a drive
REM #jww
REM #cd
REM #h1
REM #e
start /w prog.exe chain C:\x.bat
