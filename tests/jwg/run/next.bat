REM the launcher chain.bat leads to
REM #jww
REM #cd
REM #h1
REM #e
start /w prog.exe second
