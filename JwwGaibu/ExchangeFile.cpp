// The exchange file beside the running program.
#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/Platform.h"

namespace jww {

std::u16string ExchangeFile() {
    const std::u16string exe = plat::ExecutablePath();
    size_t nameStart = exe.size();
    while (nameStart > 0 && !plat::IsPathSeparator(exe[nameStart - 1]))
        --nameStart;
    if (nameStart == 0) return {};
    return exe.substr(0, nameStart) + u"JWC_TEMP.TXT";
}

}  // namespace jww
