// Running another program on POSIX: fork, exec with an argument vector,
// its own process group so that a time-out kills everything it started.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "MyFunc/Process.h"
#include "MyFunc/Utf.h"

namespace plat {

bool RunsPrograms() { return true; }

ProcessEnd RunProcess(const std::u16string& program,
                      const std::vector<std::u16string>& args,
                      const std::u16string& folder, double timeoutSeconds) {
    ProcessEnd end;
    std::vector<std::string> words{jww::Utf16ToUtf8(program)};
    for (const auto& a : args) words.push_back(jww::Utf16ToUtf8(a));
    for (const auto& w : words) {
        // execvp takes C strings, so a word holding a NUL would reach the program cut short; such
        // a call is refused before anything is started.
        if (w.find('\0') != std::string::npos) {
            end.error = u"a NUL character in the command line";
            return end;
        }
    }
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not grow or change from here until
    // the child has called execvp.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string dir = jww::Utf16ToUtf8(folder);

    // The child tells why exec failed through a pipe closed by exec.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        end.error = jww::Utf8ToUtf16(std::strerror(errno));
        return end;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        end.error = jww::Utf8ToUtf16(std::strerror(errno));
        close(report[0]);
        close(report[1]);
        return end;
    }
    if (pid == 0) {
        // Parent and child both make this call, because either may run first after fork; whichever
        // comes first, the group exists before the program starts or a time-out kills it.
        setpgid(0, 0);
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, STDIN_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        // A failed chdir skips execvp, so errno below belongs to whichever of the two failed. A
        // successful execvp never returns.
        if (chdir(dir.c_str()) == 0) execvp(argv[0], argv.data());
        const int why = errno;
        (void)!write(report[1], &why, sizeof why);
        // _exit, unlike exit, neither runs the exit handlers nor flushes the stdio buffers that
        // the child copied from its parent.
        _exit(127);
    }
    setpgid(pid, pid);  // also here, so that the kill below cannot miss it
    // The parent's write end must be closed before reading: while it is open, the read below would
    // never see the end of the pipe after a successful exec.
    close(report[1]);
    int why = 0;
    ssize_t got;
    do {
        got = read(report[0], &why, sizeof why);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    int status = 0;
    // A whole int means that the program never started: the child is reaped and how stays
    // NotStarted. A successful exec closes the pipe unwritten, so read gives 0.
    if (got == static_cast<ssize_t>(sizeof why)) {
        waitpid(pid, &status, 0);
        end.error = jww::Utf8ToUtf16(std::strerror(why));
        return end;
    }

    const auto limit = start + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= limit) {
            // A negative pid addresses the whole process group. The blocking waitpid after it then
            // reaps the child, so that no zombie stays.
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            end.how = ProcessEnd::How::TimedOut;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    end.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    if (end.how == ProcessEnd::How::TimedOut) return end;
    if (WIFEXITED(status)) {
        end.how = ProcessEnd::How::Exited;
        end.code = WEXITSTATUS(status);
    } else {
        end.how = ProcessEnd::How::Killed;
        end.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    // What it left running in its group goes with it.
    kill(-pid, SIGKILL);
    return end;
}

bool OnSearchPath(const std::u16string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty()) return false;
    const std::string file = jww::Utf16ToUtf8(name);
    std::string_view rest(path);
    while (true) {
        const size_t colon = rest.find(':');
        // Without a further colon the count is npos and the rest is taken whole. An empty entry
        // means the current folder: "/bin::/opt" is tried as "/bin", "." and "/opt".
        std::string dir(rest.substr(0, colon));
        if (dir.empty()) dir = ".";
        const std::string full = dir + "/" + file;
        struct stat st;
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(full.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

std::u16string MakeTempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/jwg-XXXXXX";
    // mkdtemp writes the unique name over the X's in place, so name holds the real path
    // afterwards.
    if (!mkdtemp(name.data())) return {};
    return jww::Utf8ToUtf16(name);
}

}  // namespace plat
