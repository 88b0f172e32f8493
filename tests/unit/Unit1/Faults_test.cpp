// The tool's OK under faults of the file system: a full disk, a read-only
// folder, names taken by folders (a missing folder: the AnswerFile and
// SettingsFile tests). Whatever happens, the host finds its own file
// untouched, the complete answer or no file at all; the settings file is
// the old one, the new one or absent; no temporary file stays behind; the
// run ends normally. Each run happens in a child process, because the
// faults (a lowered file-size limit, another user) cannot be undone within
// a process. And the names in the host's file are never used as paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "FakeFormView.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Utf.h"

namespace fs = std::filesystem;

namespace {

// Every file and folder under dir with its content ("" for a folder),
// except the tool's two files in tool.
std::map<fs::path, std::string> Snapshot(const fs::path& dir,
                                         const fs::path& tool) {
    std::map<fs::path, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const fs::path& p = e.path();
        if (p == tool / "JWC_TEMP.TXT" || p == tool / "k327.dat") continue;
        std::ifstream in(p, std::ios::binary);
        all[p] = e.is_directory()
                     ? std::string()
                     : std::string(std::istreambuf_iterator<char>(in), {});
    }
    return all;
}

}  // namespace

// k327's OK on a file whose drawing file name, fonts, layer names and
// texts name other files or carry shell syntax changes nothing but the
// tool's own two files.
TEST(Faults, NamesInTheHostFileAreNeverPaths) {
    ToolFolder outer;
    const fs::path tool = outer.Path("tool");
    fs::create_directory(tool);
    outer.Write("victim.txt", "victim");
    const std::string victim = outer.Path("victim.txt").string();
    const std::string shell = "$(touch pwned) `touch pwned`; rm -rf .. |x>y";
    std::string host;
    for (const std::string& line : std::initializer_list<std::string>{
             "file=../victim.txt", "file=" + victim, "file=..\\victim.txt",
             "file=" + shell, "lgn../victim.txt", "lyn " + victim,
             "cn\"$../victim.txt", "cn$" + shell, "ch 1 2 3 0 \"../victim.txt",
             "ch 4 5 3 0 \"" + victim, "ch 6 7 3 0 \"" + shell})
        host += line + "\r\n";
    std::ofstream(tool / "JWC_TEMP.TXT", std::ios::binary) << host;
    const auto before = Snapshot(outer.Path(""), tool);

    FakeFormView view;
    TForm1 form(view);
    view.form = &form;
    form.SetExecutablePath((tool / "k327").u16string());
    form.FormShow();
    ASSERT_EQ(form.JG->ZumenFile, jww::Utf8ToUtf16(shell));
    form.Button1Click();

    EXPECT_EQ(Snapshot(outer.Path(""), tool), before);
    std::ifstream in(tool / "JWC_TEMP.TXT", std::ios::binary);
    const std::string answer(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(answer.find("pt 6 7\r\n"), std::string::npos) << answer;
    EXPECT_TRUE(fs::exists(tool / "k327.dat"));
}

#ifndef _WIN32

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kHostFile =
    std::string(K327_TEST_DATA_DIR) + "/k327/sample_cp932.txt";
// Settings the program did not write itself (no mark, LF only).
const std::string kOldSettings = "7\n9\n0\n0\n1\n0\n";
constexpr uid_t kNobody = 65534;

enum class Fault {
    None,
    DiskFull,            // no byte fits any more
    DiskFullForAnswer,   // the settings fit, the answer does not
    ReadOnlyFolder,      // and read-only files
    ReadOnlyFolderOnly,  // the files themselves stay writable
    NamesAreFolders,     // JWC_TEMP.TXT and k327.dat are folders
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// The host's file and old settings in a tool folder, set up for the fault.
void Prepare(const ToolFolder& folder, Fault fault) {
    if (fault == Fault::NamesAreFolders) {
        fs::create_directory(folder.Path("JWC_TEMP.TXT"));
        fs::create_directory(folder.Path("k327.dat"));
        return;
    }
    folder.Write("JWC_TEMP.TXT", ReadAll(kHostFile));
    folder.Write("k327.dat", kOldSettings);
    if (fault == Fault::ReadOnlyFolder) {
        for (const char* name : {"JWC_TEMP.TXT", "k327.dat"})
            fs::permissions(folder.Path(name),
                            fs::perms::owner_read | fs::perms::group_read |
                                fs::perms::others_read,
                            fs::perm_options::replace);
    }
    if (fault == Fault::ReadOnlyFolderOnly) {
        for (const char* name : {"JWC_TEMP.TXT", "k327.dat"})
            fs::permissions(folder.Path(name), fs::perms::all,
                            fs::perm_options::replace);
    }
    if (fault == Fault::ReadOnlyFolder || fault == Fault::ReadOnlyFolderOnly) {
        fs::permissions(folder.Path(""),
                        fs::perms::owner_read | fs::perms::owner_exec |
                            fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::replace);
    }
}

// In the child: brings the fault about. The file-size limit makes every
// write past it fail (EFBIG, as a full disk fails with ENOSPC, and also
// after a part of the bytes); an administrator becomes an ordinary user,
// whom a folder's mode binds.
void ApplyInChild(Fault fault) {
    signal(SIGXFSZ, SIG_IGN);
    rlim_t limit = RLIM_INFINITY;
    if (fault == Fault::DiskFull) limit = 0;
    if (fault == Fault::DiskFullForAnswer) limit = 40;
    if (limit != RLIM_INFINITY) {
        const rlimit r{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(90);
    }
    const bool readOnly =
        fault == Fault::ReadOnlyFolder || fault == Fault::ReadOnlyFolderOnly;
    if (readOnly && geteuid() == 0 &&
        (setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(91);
}

// Runs the tool in the folder as OK with the window moved to (7, 9) does,
// in a child process under the fault; the child's exit status.
int RunOk(const ToolFolder& folder, Fault fault) {
    const pid_t pid = fork();
    if (pid == 0) {
        ApplyInChild(fault);
        {
            ToolRun run(folder);
            run.form.FormShow();
            run.view.left = 7;
            run.view.top = 9;
            run.form.Button1Click();
        }
        _exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(Faults, AnswerAndSettingsAreWholeOldOrAbsent) {
    // The complete answer and settings, from a run without a fault.
    ToolFolder clean;
    Prepare(clean, Fault::None);
    ASSERT_EQ(RunOk(clean, Fault::None), 0);
    const std::string answer = clean.Read("JWC_TEMP.TXT");
    const std::string settings = clean.Read("k327.dat");
    ASSERT_NE(answer, ReadAll(kHostFile));
    ASSERT_EQ(settings,
              "\xEF\xBB\xBF"
              "7\r\n9\r\n0\r\n0\r\n1\r\n0\r\n");
    ASSERT_GT(answer.size(), 40u);

    const std::string host = ReadAll(kHostFile);
    const std::string absent = "(absent)";
    const struct {
        const char* name;
        Fault fault;
        std::string answer;    // what the host finds
        std::string settings;  // what the next start finds
    } cases[] = {
        // The answer cannot be written: the failed in-place write has
        // already emptied the host's file, so it is deleted.
        {"DiskFull", Fault::DiskFull, absent, absent},
        {"DiskFullForAnswer", Fault::DiskFullForAnswer, absent, settings},
        // Nothing can be changed: both files stay as they were.
        {"ReadOnlyFolder", Fault::ReadOnlyFolder, host, kOldSettings},
        // A folder that takes no new file, with both files writable: each
        // is written in place, so the choices still stick.
        {"ReadOnlyFolderOnly", Fault::ReadOnlyFolderOnly, answer, settings},
        {"NamesAreFolders", Fault::NamesAreFolders, "(folder)", "(folder)"},
    };
    const auto state = [](const fs::path& p) {
        if (fs::is_directory(p)) return std::string("(folder)");
        return fs::exists(p) ? ReadAll(p) : std::string("(absent)");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolFolder folder;
        Prepare(folder, c.fault);
        const int status = RunOk(folder, c.fault);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(state(folder.Path("JWC_TEMP.TXT")), c.answer);
        EXPECT_EQ(state(folder.Path("k327.dat")), c.settings);
        for (const std::string& name : Names(folder.Path("")))
            EXPECT_TRUE(name == "JWC_TEMP.TXT" || name == "k327.dat")
                << "left behind: " << name;
        fs::permissions(folder.Path(""), fs::perms::owner_all,
                        fs::perm_options::add);
    }
}

TEST(Faults, AnswerOverAPipeDoesNotHang) {
    // A name at the length limit leaves no room for a temporary name, so
    // the answer goes in place; the "file" is a named pipe that nobody
    // reads, whose opening for writing would block for ever.
    ToolFolder folder;
    const fs::path pipe = folder.Path(std::string(250, 'J'));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(10);  // a hang ends as a failure, not as the suite's timeout
        TJGdata g;
        g.S_Ten(1, 2);
        g.SaveTempFile(pipe.u16string());
        _exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::is_fifo(pipe)) << "only a regular file is written";
    EXPECT_EQ(Names(folder.Path("")).size(), 1u);
}

#endif  // _WIN32
