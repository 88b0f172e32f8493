REM chains to a launcher in a subfolder
REM #jww
REM #cd
REM #h1
REM #e
start /w prog.exe chain sub/x.bat
