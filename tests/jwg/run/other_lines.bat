REM other lines
@echo off
REM #jww
REM #cd
REM #h1
REM #e
start /w prog.exe ok
del tmp.txt
