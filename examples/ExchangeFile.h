// The exchange file of a transformation: "JWC_TEMP.TXT" in the folder of
// the running program, where the host writes it (the launcher's `REM #cd`)
// and reads the answer back. Shared by the examples.
#pragma once

#include <string>

#include "MyFunc/Platform.h"

// Empty when the system cannot tell where the program is: then read and
// write nothing rather than guess a folder.
inline std::u16string ExchangeFile() {
    const std::u16string exe = plat::ExecutablePath();
    size_t nameStart = exe.size();
    while (nameStart > 0 && !plat::IsPathSeparator(exe[nameStart - 1]))
        --nameStart;
    if (nameStart == 0) return {};
    return exe.substr(0, nameStart) + u"JWC_TEMP.TXT";
}
