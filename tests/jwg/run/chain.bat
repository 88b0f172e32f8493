REM chains to next.bat, named in capitals as Windows users write it
REM #jww
REM #cd
REM #h1
REM #e
start /w prog.exe chain NEXT.BAT
