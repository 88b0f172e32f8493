// killat: runs a command and kills it with SIGKILL at a chosen moment.
//   killat --ms N -- COMMAND...        N milliseconds after the start
//   killat --bytes N DIR -- COMMAND... once the command has a file open in
//                                      DIR that has no name yet (or a
//                                      temporary one) holding N bytes or more
// Says on standard error what happened; exits 0 when it killed the command, 3
// when the command ended first, 2 on a wrong command line. Linux only (/proc).
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

int Usage() {
    std::fputs(
        "usage: killat --ms N -- COMMAND...\n"
        "       killat --bytes N DIR -- COMMAND...\n",
        stderr);
    return 2;
}

std::optional<long long> Number(std::string_view s) {
    long long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < 0)
        return std::nullopt;
    return v;
}

// The size of the file that pid is writing in dir, if it has one open:
// an unnamed one ("DIR/#123 (deleted)") or a temporary one.
std::optional<long long> FileBeingWritten(pid_t pid, const std::string& dir) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = opendir(fds.c_str());
    if (d == nullptr) return std::nullopt;
    std::optional<long long> size;
    while (dirent* e = readdir(d)) {
        const std::string link = fds + "/" + e->d_name;
        char target[4096];
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        const std::string_view t(target, static_cast<size_t>(n));
        if (t.substr(0, dir.size() + 1) != dir + "/") continue;
        const bool unnamed = t.ends_with(" (deleted)");
        const bool temporary = t.find(".tmp") != std::string_view::npos;
        struct stat st {};
        if ((unnamed || temporary) && stat(link.c_str(), &st) == 0) {
            size = st.st_size;
            break;
        }
    }
    closedir(d);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<long long> ms, bytes;
    std::string dir;
    int i = 1;
    if (i + 1 < argc && std::string_view(argv[i]) == "--ms") {
        ms = Number(argv[i + 1]);
        i += 2;
    } else if (i + 2 < argc && std::string_view(argv[i]) == "--bytes") {
        bytes = Number(argv[i + 1]);
        // /proc names files by their absolute names.
        char* real = realpath(argv[i + 2], nullptr);
        if (real == nullptr) return Usage();
        dir = real;
        std::free(real);
        i += 3;
    }
    if ((!ms && !bytes) || i + 1 >= argc || std::string_view(argv[i]) != "--")
        return Usage();
    char** command = argv + i + 1;

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    const timespec pause{0, 200'000};  // 0.2 ms between looks
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "ended before the moment (status %d)\n",
                         status);
            return 3;
        }
        bool now = false;
        if (ms) {
            now = std::chrono::steady_clock::now() - start >=
                  std::chrono::milliseconds(*ms);
        } else if (const auto size = FileBeingWritten(pid, dir)) {
            now = *size >= *bytes;
            if (now)
                std::fprintf(stderr, "killed with %lld bytes written\n", *size);
        }
        if (now) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            if (ms) std::fprintf(stderr, "killed after %lld ms\n", *ms);
            return 0;
        }
        nanosleep(&pause, nullptr);
    }
}
