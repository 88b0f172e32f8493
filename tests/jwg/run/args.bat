REM menu and points
rem #jww
rem #cd
rem #hm |a|b|c|
rem #h1
rem #1
rem #e
prog.exe args %1
