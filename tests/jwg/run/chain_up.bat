REM chains to a launcher in the folder above
REM #jww
REM #cd
REM #h1
REM #e
start /w prog.exe chain ../x.bat
