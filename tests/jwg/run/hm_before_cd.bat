REM hm first
REM #jww
REM #hm |a|b|
REM #cd
REM #h1
REM #e
start /w prog.exe ok
