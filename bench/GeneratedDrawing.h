// Generated exchange files read into a container, for the benchmarks.
// One drawing is kept at a time: the million-entity ones are large.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "Generator.h"
#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Utf.h"

namespace bench {

// A scratch file of this process in the temporary folder.
inline std::filesystem::path ScratchFile(const char* name) {
    static const std::string tag = std::to_string(std::random_device{}());
    return std::filesystem::temp_directory_path() /
           (std::string("k327-bench-") + name + "-" + tag + ".txt");
}

// The generator's file for these options, as bytes.
inline const std::string& GeneratedBytes(const jwgen::Options& o) {
    static std::string bytes;
    static std::optional<jwgen::Options> last;
    if (last != o) {
        std::string().swap(bytes);
        jwgen::Generate(o, bytes);
        last = o;
    }
    return bytes;
}

// The generated file read by the reader, as the tool reads the host's.
inline TJGdata& GeneratedDrawing(const jwgen::Options& o) {
    static std::unique_ptr<TJGdata> drawing;
    static std::optional<jwgen::Options> last;
    if (last != o) {
        drawing.reset();  // free the old one before reading the new
        const std::string& bytes = GeneratedBytes(o);
        const auto path = ScratchFile("in");
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        drawing = std::make_unique<TJGdata>();
        drawing->OpenTempFile(jww::Utf8ToUtf16(path.string()));
        std::filesystem::remove(path);
        last = o;
    }
    return *drawing;
}

// Empties the command buffer and resets the writer, as before a run.
inline void FreshAnswer(TJGdata& g) {
    g.t_MemN = 0;
    g.t_Mem.clear();
    g.S_Init();
}

inline jwgen::Options TextOptions(int64_t n, int64_t distinct = 0) {
    jwgen::Options o;
    o.entities = n;
    o.distinct = distinct;
    return o;
}

}  // namespace bench
