// The version records of k327.exe and jwg.exe, and k327's manifest, carry
// the version of project() (K327_VERSION) and name their program.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A Unix path of the build tree as Wine sees it (drive Z: is the root).
std::wstring WinePath(std::string_view unixPath) {
    // For example, /build/k327.exe becomes Z:\build\k327.exe. Each byte is widened on its own, so
    // a path with multibyte characters would come out wrong.
    std::wstring p = L"Z:";
    for (char c : unixPath) p += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return p;
}

// Widens char by char, which is right for ASCII only; that is enough for the digits and dots of a
// version.
std::wstring Wide(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

struct Program {
    const char* path;
    const wchar_t* internalName;
    const wchar_t* originalFilename;
    const wchar_t* description;
};

const Program kPrograms[] = {
    {K327_EXE, L"k327", L"k327.exe",
     L"選択した文字データの基点位置に点・点マーカを作図します"},
    {JWG_EXE, L"jwg", L"jwg.exe",
     L"JWC_TEMP.TXT を調べたり書き換えたりするコマンドラインツール"},
};

class VersionRecord : public testing::TestWithParam<Program> {};

TEST_P(VersionRecord, CarriesTheProjectVersionAndNamesTheProgram) {
    const Program& p = GetParam();
    std::wstring exe = WinePath(p.path);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u) << p.path << " has no version record";
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, data.data()));

    // All four parts must parse: a three-part version would stop the test here instead of
    // comparing against a zero.
    std::array<unsigned, 4> v{};
    ASSERT_EQ(
        std::sscanf(K327_VERSION, "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]),
        4);
    // The pointers that VerQueryValueW hands back point into data, so data must outlive them and
    // they are not freed.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\",
                               reinterpret_cast<void**>(&fixed), &len));
    const DWORD ms = v[0] << 16 | v[1], ls = v[2] << 16 | v[3];
    EXPECT_EQ(fixed->dwFileVersionMS, ms);
    EXPECT_EQ(fixed->dwFileVersionLS, ls);
    EXPECT_EQ(fixed->dwProductVersionMS, ms);
    EXPECT_EQ(fixed->dwProductVersionLS, ls);

    WORD* lang = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&lang), &len));
    EXPECT_EQ(lang[0], 0x0411);  // Japanese
    EXPECT_EQ(lang[1], 1200);    // Unicode

    // The key repeats the language and code page checked above in hex: 0411, and 04B0 for 1200. A
    // missing string yields a marker, so the comparison fails with a readable message and no null
    // pointer is read.
    auto value = [&](const wchar_t* name) {
        std::wstring key = L"\\StringFileInfo\\041104B0\\";
        key += name;
        wchar_t* text = nullptr;
        UINT n = 0;
        if (!VerQueryValueW(data.data(), key.c_str(),
                            reinterpret_cast<void**>(&text), &n))
            return std::wstring(L"<missing>");
        return std::wstring(text);
    };
    EXPECT_EQ(value(L"FileVersion"), Wide(K327_VERSION));
    EXPECT_EQ(value(L"ProductVersion"), Wide(K327_VERSION));
    EXPECT_EQ(value(L"ProductName"), L"k327");
    EXPECT_EQ(value(L"InternalName"), p.internalName);
    EXPECT_EQ(value(L"OriginalFilename"), p.originalFilename);
    EXPECT_EQ(value(L"FileDescription"), p.description);
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionRecord, testing::ValuesIn(kPrograms),
                         [](const auto& info) {
                             // Relies on k327 being the first entry of kPrograms.
                             return std::string(info.index == 0 ? "k327"
                                                                : "jwg");
                         });

TEST(Manifest, NamesTheProjectVersion) {
    std::wstring exe = WinePath(K327_EXE);
    // Mapped as data, the program's resources can be read without running its code.
    HMODULE mod =
        LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(mod);
    HRSRC manifest = FindResourceW(mod, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_TRUE(manifest);
    // The resource has no guaranteed terminator, hence the explicit size. The text is copied
    // because FreeLibrary invalidates the mapping.
    std::string text(
        static_cast<const char*>(LockResource(LoadResource(mod, manifest))),
        SizeofResource(mod, manifest));
    FreeLibrary(mod);
    EXPECT_NE(text.find(std::string("name=\"k327\" version=\"") + K327_VERSION +
                        "\""),
              std::string::npos)
        << text;
}

}  // namespace
