// The Windows entry: no arguments are read; the exit code is always 0.
#include <windows.h>

#include "Unit1/Win32View.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    return RunK327(instance, showCommand);
}
