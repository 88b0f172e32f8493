// The platform seam's part for running another program: started with an
// argument vector (never through a shell) in a folder of its choosing,
// waited for with a time limit, killed when it runs over. One source per
// platform: Process_posix.cpp, Process_win.cpp.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Whether this system runs other programs for jwg run (false on Windows,
// where the host itself runs transformations).
bool RunsPrograms();

struct ProcessEnd {
    enum class How {
        NotStarted,
        Exited,
        Killed,
        TimedOut
    } how = How::NotStarted;
    int code = 0;          // Exited: the exit code; Killed: the signal
    std::u16string error;  // NotStarted: the system's reason
    double seconds = 0.0;  // from start to end
};

// Runs program with args in folder and waits at most timeoutSeconds; then
// it and every process it started are killed. A program name without a
// path separator is looked up on the search path. Its standard input is
// empty and its standard output goes to standard error, so that a
// caller's own output stays its own.
ProcessEnd RunProcess(const std::u16string& program,
                      const std::vector<std::u16string>& args,
                      const std::u16string& folder, double timeoutSeconds);

// Whether a program of that name (no path) is on the search path.
bool OnSearchPath(const std::u16string& name);

// A new empty folder of the system's temporary files, only for this user;
// empty when none can be made.
std::u16string MakeTempFolder();

}  // namespace plat
