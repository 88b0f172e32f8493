// Running another program on Windows: not offered. There the host itself
// runs transformations; jwg run is for testing them elsewhere.
#include "MyFunc/Process.h"

namespace plat {

bool RunsPrograms() { return false; }

ProcessEnd RunProcess(const std::u16string&, const std::vector<std::u16string>&,
                      const std::u16string&, double) {
    ProcessEnd end;
    end.error = u"running programs is not supported on Windows";
    return end;
}

bool OnSearchPath(const std::u16string&) { return false; }

std::u16string MakeTempFolder() { return {}; }

}  // namespace plat
