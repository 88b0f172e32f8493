REM a clean launcher
REM #jww
REM #cd
REM #h1
REM #hc select
REM #e
start /w prog.exe ok
