/*
 * Converts the settings to and from text in which a value's line number alone says which field it
 * is. Reading runs from the file's bytes through decoding and SplitLines to the number parsers;
 * writing builds the same six lines and hands the bytes over to be saved. The path helpers both
 * rest on NameStart.
 */
#include "Unit1/Settings.h"

#include "MyFunc/MyFunc.h"
#include "MyFunc/Platform.h"
#include "MyFunc/TextFile.h"

namespace {

// Position just after the last separator: where the file's own name starts.
size_t NameStart(const std::u16string& path) {
    // i stays one past the character tested, so the unsigned index cannot wrap below 0; with no
    // separator the result is 0 and FolderOf gives an empty string.
    for (size_t i = path.size(); i > 0; --i) {
        if (plat::IsPathSeparator(path[i - 1])) return i;
    }
    return 0;
}

}  // namespace

std::u16string FolderOf(const std::u16string& path) {
    return path.substr(0, NameStart(path));
}

std::u16string ChangeExtension(const std::u16string& path,
                               std::u16string_view ext) {
    const size_t name = NameStart(path);
    // The last dot may belong to a folder: in "a.b/c" it is at 1 and the name starts at 4, so the
    // extension is appended.
    const size_t dot = path.rfind(u'.');
    // A dot that opens the name (".profile") starts no extension.
    const bool hasExt = dot != std::u16string::npos && dot > name;
    std::u16string result = hasExt ? path.substr(0, dot) : path;
    result += ext;
    return result;
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF counts as one break, so "a\r\n\r\nb" gives "a", "" and "b".
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

TSettings ReadSettings(const std::u16string& datFile) {
    std::string bytes;
    if (datFile.empty() || !plat::FileExists(datFile) ||
        !plat::ReadFileBytes(datFile, bytes))
        return TSettings{};
    return SettingsFromBytes(bytes);
}

TSettings SettingsFromBytes(std::string_view bytes) {
    TSettings s;
    const plat::TextFileContent content = plat::DecodeTextFile(bytes);
    const std::vector<std::u16string> lines = SplitLines(content.text);
    TPlaceChoice& c = s.choice;
    // The null slot, index 4, marks tm2, the one value read as a float. This order must match
    // SettingsBytes.
    int32_t* const ints[] = {&s.Fmx, &s.Fmy, &c.stp, &c.tm1, nullptr, &c.col};
    // Lines past the sixth are ignored; fields without a line keep their defaults.
    for (size_t i = 0; i < lines.size() && i < 6; ++i) {
        if (ints[i] != nullptr) {
            *ints[i] = TextToInt(lines[i]);
        } else {
            c.tm2 = TextToFloat(lines[i]);
        }
    }
    return s;
}

std::string SettingsBytes(const TSettings& s) {
    const TPlaceChoice& c = s.choice;
    std::u16string text;
    for (int32_t v : {s.Fmx, s.Fmy, c.stp, c.tm1}) {
        jww::AppendIntText(text, v);
        text += u"\r\n";
    }
    jww::AppendFloatText(text, c.tm2);
    text += u"\r\n";
    jww::AppendIntText(text, c.col);
    text += u"\r\n";
    return plat::EncodeText(text, true);
}

bool WriteSettings(const std::u16string& datFile, const TSettings& s) {
    return jww::SaveFileWhole(datFile, SettingsBytes(s));
}
