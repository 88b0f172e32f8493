REM option prompts
REM #jww
REM #cd
REM #c•‚ð“ü—Í
REM #f–¼‘O
REM #h1
REM #e
start /w prog.exe ok
