// Runs a command on a pseudo-terminal of its own, as from a user's
// terminal, and types into it: BYTES after DELAY ms, again every EVERY ms
// (0: once) while the command runs. What it writes to the terminal (its
// standard output and error) is passed on to ptyrun's standard output. The
// exit code is the command's, or 128 + the signal that ended it; a command
// still running after 60 s is killed (exit 124), so a test cannot hang.
// Usage: ptyrun DELAY EVERY BYTES -- COMMAND [ARG...]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 6 || std::string(argv[4]) != "--") {
        std::fputs("usage: ptyrun DELAY EVERY BYTES -- COMMAND [ARG...]\n",
                   stderr);
        return 2;
    }
    const int delay = std::atoi(argv[1]);
    const int every = std::atoi(argv[2]);
    const std::string bytes = argv[3];

    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        std::perror("forkpty");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[5], argv + 5);
        std::perror(argv[5]);
        _exit(127);
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    auto next = Clock::now() + std::chrono::milliseconds(delay);
    bool typed = false;
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            std::fputs("ptyrun: still running after 60 s, killed\n", stderr);
            return 124;
        }
        if (Clock::now() >= next && (!typed || every > 0)) {
            if (write(master, bytes.data(), bytes.size()) < 0) break;
            typed = true;
            next = Clock::now() + std::chrono::milliseconds(every);
        }
        pollfd pfd{master, POLLIN, 0};
        if (poll(&pfd, 1, 5) > 0 && (pfd.revents & POLLIN)) {
            char buf[4096];
            const ssize_t got = read(master, buf, sizeof buf);
            if (got > 0) std::fwrite(buf, 1, static_cast<size_t>(got), stdout);
        }
    }
    // What the command wrote just before it ended.
    for (pollfd pfd{master, POLLIN, 0};
         poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN);) {
        char buf[4096];
        const ssize_t got = read(master, buf, sizeof buf);
        if (got <= 0) break;
        std::fwrite(buf, 1, static_cast<size_t>(got), stdout);
    }
    std::fflush(stdout);
    close(master);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 2;
}
