REM hc first
REM #jww
REM #cd
REM #hc select
REM #h1
REM #e
start /w prog.exe ok
