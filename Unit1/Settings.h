// The settings file beside the executable: six lines holding the window
// position and the dialog's choices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Unit1/PlaceChoice.h"

// The file's lines in order: Fmx, Fmy, then the choices stp, tm1, tm2, col.
struct TSettings {
    int32_t Fmx = 50;  // the window's left and top edge
    int32_t Fmy = 50;
    TPlaceChoice choice;
    bool operator==(const TSettings&) const = default;
};

// The folder of a full file name, with its trailing separator.
std::u16string FolderOf(const std::u16string& path);
// The full name with its extension replaced by ext (appended when the
// name has none).
std::u16string ChangeExtension(const std::u16string& path,
                               std::u16string_view ext);

// Splits text into lines ending at CR LF, a lone CR or a lone LF; a line
// break at the very end adds no empty line.
std::vector<std::u16string> SplitLines(std::u16string_view text);

// Reads the settings file: defaults for a missing or unreadable file and
// for missing lines; a line that does not read as a number gives 0.
TSettings ReadSettings(const std::u16string& datFile);
// The same from the file's bytes.
TSettings SettingsFromBytes(std::string_view bytes);

// The file's bytes: UTF-8 with byte-order mark, CR LF after every line.
std::string SettingsBytes(const TSettings& s);

// Writes the settings file whole (replaced, or in place where the folder
// takes no new file); when that fails the file is deleted, so that the
// next start uses the defaults. False when writing failed.
bool WriteSettings(const std::u16string& datFile, const TSettings& s);
