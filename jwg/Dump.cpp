// jwg dump FILE: the container after reading FILE, as JSON (UTF-8).
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/EntityKinds.h"
#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/MyFunc.h"
#include "MyFunc/Utf.h"
#include "jwg/Commands.h"
#include "jwg/Progress.h"
#include "jwg/ExchangeFile.h"

namespace {

// A small JSON writer. Objects and arrays are written on one line, except
// where the caller asks for one member or element per line. The text goes
// to its sink a block at a time, so that a large drawing's JSON is never
// held whole.
class JsonWriter {
public:
    // What the text is written to; false when it cannot take more.
    using Sink = std::function<bool(std::string_view)>;
    static constexpr size_t kBlock = size_t{1} << 14;

    explicit JsonWriter(Sink sink) : sink_(std::move(sink)) {}

    void BeginObject(bool multiline = false) { Open('{', multiline); }
    void EndObject() { Close('}'); }
    void BeginArray(bool multiline = false) { Open('[', multiline); }
    void EndArray() { Close(']'); }

    void Key(std::string_view key) {
        Separate();
        String(key);
        out_ += ": ";
        afterKey_ = true;
    }

    void Int(int64_t v) {
        Separate();
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, res.ptr);
    }

    // Shortest text that reads back as the same double; JSON has no NaN or
    // infinity, so those are written as strings.
    void Real(double v) {
        if (std::isnan(v)) return Text(u"NAN");
        if (std::isinf(v)) return Text(v > 0 ? u"INF" : u"-INF");
        Separate();
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, res.ptr);
    }

    void Bool(bool v) {
        Separate();
        out_ += v ? "true" : "false";
    }

    void Text(std::u16string_view v) {
        Separate();
        String(Utf16ToUtf8(v));
    }

    template <class T, class Each>
    void Array(const std::vector<T>& values, size_t from, size_t to,
               Each each) {
        BeginArray();
        for (size_t i = from; i < to && i < values.size(); ++i) each(values[i]);
        EndArray();
    }

    // The line end after the last value.
    void LineEnd() { out_ += '\n'; }

    // Hands the text so far to the sink once it fills a block (or at
    // once, when all); false from the sink's first refusal on.
    bool Spill(bool all = false) {
        if (failed_) return false;
        if (out_.size() < kBlock && !(all && !out_.empty())) return true;
        failed_ = !sink_(out_);
        out_.clear();
        return !failed_;
    }

private:
    struct Level {
        bool multiline;
        bool empty = true;
    };

    void Open(char c, bool multiline) {
        Separate();
        out_ += c;
        levels_.push_back({multiline});
    }

    void Close(char c) {
        const Level level = levels_.back();
        levels_.pop_back();
        if (level.multiline && !level.empty) NewLine();
        out_ += c;
    }

    // Before a value: the comma and line break that separate it from the
    // previous one (none right after a key).
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (levels_.empty()) return;
        Level& level = levels_.back();
        if (!level.empty) out_ += level.multiline ? "," : ", ";
        if (level.multiline) NewLine();
        level.empty = false;
    }

    void NewLine() {
        out_ += '\n';
        out_.append(levels_.size() * 2, ' ');
    }

    void String(std::string_view s) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += '"';
        for (char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += ch;
            } else if (c < 0x20) {
                out_ += "\\u00";
                out_ += kHex[c >> 4];
                out_ += kHex[c & 15];
            } else {
                out_ += ch;
            }
        }
        out_ += '"';
    }

    Sink sink_;
    std::string out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
    bool failed_ = false;
};

void Field(JsonWriter& j, std::string_view key, double v) {
    j.Key(key);
    j.Real(v);
}
void Field(JsonWriter& j, std::string_view key, int32_t v) {
    j.Key(key);
    j.Int(v);
}
void Field(JsonWriter& j, std::string_view key, bool v) {
    j.Key(key);
    j.Bool(v);
}
void Field(JsonWriter& j, std::string_view key, const std::u16string& v) {
    j.Key(key);
    j.Text(v);
}

void Attr(JsonWriter& j, std::string_view key, const TJwwEntAttr& a) {
    j.Key(key);
    j.BeginObject();
    Field(j, "IPNo", a.IPNo);
    Field(j, "LGrp", a.LGrp);
    Field(j, "Lay", a.Lay);
    Field(j, "Col", a.Col);
    Field(j, "Ltp", a.Ltp);
    Field(j, "Wid", a.Wid);
    Field(j, "Attr", a.Attr);
    j.EndObject();
}

// The fields of each record after `att`, in declaration order.
void Fields(JsonWriter& j, const TJwwEntLine& e) {
    Field(j, "CrvNo", e.CrvNo);
    Field(j, "x1", e.x1);
    Field(j, "y1", e.y1);
    Field(j, "x2", e.x2);
    Field(j, "y2", e.y2);
}
void Fields(JsonWriter& j, const TJwwEntCircle& e) {
    Field(j, "cx", e.cx);
    Field(j, "cy", e.cy);
    Field(j, "cr", e.cr);
}
void Fields(JsonWriter& j, const TJwwEntArc& e) {
    Field(j, "cx", e.cx);
    Field(j, "cy", e.cy);
    Field(j, "cr", e.cr);
    Field(j, "sa", e.sa);
    Field(j, "ea", e.ea);
    Field(j, "he", e.he);
    Field(j, "ka", e.ka);
}
void Fields(JsonWriter& j, const TJwwEntText& e) {
    Field(j, "no", e.no);
    Field(j, "cc", e.cc);
    Field(j, "cn", e.cn);
    Field(j, "mw", e.mw);
    Field(j, "mh", e.mh);
    Field(j, "md", e.md);
    Field(j, "x1", e.x1);
    Field(j, "y1", e.y1);
    Field(j, "x2", e.x2);
    Field(j, "y2", e.y2);
    Field(j, "fo", e.fo);
    Field(j, "st", e.st);
}
void Fields(JsonWriter& j, const TJwwEntPnt& e) {
    Field(j, "px", e.px);
    Field(j, "py", e.py);
}
void Fields(JsonWriter& j, const TJwwEntMark& e) {
    Field(j, "px", e.px);
    Field(j, "py", e.py);
    Field(j, "bai", e.bai);
    Field(j, "ang", e.ang);
    Field(j, "cod", e.cod);
}
void Fields(JsonWriter& j, const TJwwEntDim& e) {
    j.Key("lin");
    j.BeginObject();
    Attr(j, "att", e.lin.att);
    Fields(j, e.lin);
    j.EndObject();
    j.Key("txt");
    j.BeginObject();
    Attr(j, "att", e.txt.att);
    Fields(j, e.txt);
    j.EndObject();
}
void Fields(JsonWriter& j, const TJwwEntBlk& e) {
    Field(j, "px", e.px);
    Field(j, "py", e.py);
    Field(j, "nam", e.nam);
}
void Fields(JsonWriter& j, const TJwwEntSld2& e) {
    Field(j, "Color", e.Color);
    Field(j, "x1", e.x1);
    Field(j, "y1", e.y1);
    Field(j, "x2", e.x2);
    Field(j, "y2", e.y2);
}
void Fields(JsonWriter& j, const TJwwEntSld3& e) {
    Field(j, "Color", e.Color);
    Field(j, "x1", e.x1);
    Field(j, "y1", e.y1);
    Field(j, "x2", e.x2);
    Field(j, "y2", e.y2);
    Field(j, "x3", e.x3);
    Field(j, "y3", e.y3);
}
void Fields(JsonWriter& j, const TJwwEntSld4& e) {
    Field(j, "Color", e.Color);
    Field(j, "x1", e.x1);
    Field(j, "y1", e.y1);
    Field(j, "x2", e.x2);
    Field(j, "y2", e.y2);
    Field(j, "x3", e.x3);
    Field(j, "y3", e.y3);
    Field(j, "x4", e.x4);
    Field(j, "y4", e.y4);
}
void CircularFields(JsonWriter& j, int32_t color, double cx, double cy,
                    double cr, double he, double ka, double sa, double da) {
    Field(j, "Color", color);
    Field(j, "cx", cx);
    Field(j, "cy", cy);
    Field(j, "cr", cr);
    Field(j, "he", he);
    Field(j, "ka", ka);
    Field(j, "sa", sa);
    Field(j, "da", da);
}
void Fields(JsonWriter& j, const TJwwEntSldC& e) {
    CircularFields(j, e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
    Field(j, "fl", e.fl);
}
void Fields(JsonWriter& j, const TJwwEntSldD& e) {
    CircularFields(j, e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
    Field(j, "ri", e.ri);
}

// The kind's name and the index entry itself (records have a field `no`
// of their own, so the entry is an object of its own).
void Kind(JsonWriter& j, std::string_view kind, const TJwwEntNo& e) {
    Field(j, "kind", std::u16string(kind.begin(), kind.end()));
    j.Key("EntNo");
    j.BeginObject();
    Field(j, "yn", e.yn);
    Field(j, "no", e.no);
    j.EndObject();
}

// One index entry: its kind, its position and the record's fields. An
// entry that points outside its array shows only what the index says.
template <class Rec>
void Entity(JsonWriter& j, std::string_view kind, const TJwwEntNo& e,
            const std::vector<Rec>& array, int32_t count) {
    j.BeginObject();
    Kind(j, kind, e);
    if (e.no >= 0 && e.no < count && static_cast<size_t>(e.no) < array.size()) {
        const Rec& r = array[static_cast<size_t>(e.no)];
        Attr(j, "att", r.att);
        Fields(j, r);
    }
    j.EndObject();
}

void Entity(JsonWriter& j, const TJGdata& g, const TJwwEntNo& e) {
    const bool known = jww::WithKind(e.yn, [&](const auto& kind) {
        Entity(j, kind.name, e, g.*kind.array, g.*kind.count);
    });
    if (known) return;
    j.BeginObject();
    Kind(j, "?", e);
    j.EndObject();
}

void Header(JsonWriter& j, const TJGdata& g) {
    Field(j, "MojiCode", g.MojiCode);
    Field(j, "Jikukaku", g.Jikukaku);
    Field(j, "ZumenFile", g.ZumenFile);
    j.Key("LGrpScale");
    j.Array(g.LGrpScale, 0, 16, [&](double v) { j.Real(v); });
    Field(j, "ZumenXsize", g.ZumenXsize);
    Field(j, "ZumenYsize", g.ZumenYsize);
    j.Key("Mojisyu");  // text kinds 1-10
    j.Array(g.Mojisyu, 1, 11, [&](const TJwwMojisyu& m) {
        j.BeginObject();
        Field(j, "mw", m.mw);
        Field(j, "mh", m.mh);
        Field(j, "md", m.md);
        Field(j, "mc", m.mc);
        j.EndObject();
    });
    j.Key("RGB");  // values 1-356
    j.Array(g.RGB, 1, 357, [&](int32_t v) { j.Int(v); });
    Field(j, "Zusun", g.Zusun);
    Field(j, "AreaX1", g.AreaX1);
    Field(j, "AreaY1", g.AreaY1);
    Field(j, "AreaX2", g.AreaX2);
    Field(j, "AreaY2", g.AreaY2);
}

void CurrentSettings(JsonWriter& j, const TJGdata& g) {
    Field(j, "CurLGrp", g.CurLGrp);
    Field(j, "CurLay", g.CurLay);
    Field(j, "CurCol", g.CurCol);
    Field(j, "CurLtp", g.CurLtp);
    Field(j, "CurWid", g.CurWid);
    Field(j, "CurMjs", g.CurMjs);
    Field(j, "CurMjsW", g.CurMjsW);
    Field(j, "CurMjsH", g.CurMjsH);
    Field(j, "CurMjsD", g.CurMjsD);
    Field(j, "CurMjsC", g.CurMjsC);
    Field(j, "CurFont", g.CurFont);
    Field(j, "WidF", g.WidF);
}

void LayerTables(JsonWriter& j, const TJGdata& g) {
    auto text = [&](const std::u16string& s) { j.Text(s); };
    auto number = [&](int32_t v) { j.Int(v); };
    j.Key("LGrpStat");
    j.Array(g.LGrpStat, 0, 16, number);
    j.Key("LGrpName");
    j.Array(g.LGrpName, 0, 16, text);
    j.Key("LayStat");  // position group * 16 + layer
    j.Array(g.LayStat, 0, 256, number);
    j.Key("LayName");
    j.Array(g.LayName, 0, 256, text);
}

void IndicatedPoints(JsonWriter& j, const TJGdata& g) {
    Field(j, "IPointN", g.IPointN);
    j.Key("IPoints");  // only the points given, by their number
    j.BeginArray();
    for (size_t m = 1; m < g.IPoints.size(); ++m) {
        const TJwwIndPoint& p = g.IPoints[m];
        if (!p.flg) continue;
        j.BeginObject();
        Field(j, "number", static_cast<int32_t>(m));
        Field(j, "x", p.x);
        Field(j, "y", p.y);
        Field(j, "sta", p.sta);
        j.EndObject();
    }
    j.EndArray();
}

// The entities, each handed on as soon as a block is full; false when the
// output takes no more.
bool Entities(JsonWriter& j, const TJGdata& g, jwg::Progress& progress) {
    Field(j, "EntN", g.EntN);
    j.Key("entities");
    j.BeginArray(true);
    const int32_t n = std::min(g.EntN, static_cast<int32_t>(std::min<size_t>(
                                           g.EntNo.size(), INT32_MAX)));
    for (int32_t i = 0; i < n; ++i) {
        Entity(j, g, g.EntNo[static_cast<size_t>(i)]);
        if (!j.Spill()) return false;
        progress.Step("writing", i + 1, n);
    }
    j.EndArray();
    return true;
}

}  // namespace

int CmdDump(const JwgArgs& args) {
    bool force = false;
    const jwg::Command cmd{
        "dump",
        "FILE",
        "Reads the exchange file FILE as the host writes it and prints the\n"
        "container as JSON (UTF-8): header values, current settings, layer\n"
        "tables, indicated points and every entity in index order.\n",
        {jwg::ReadAnywayOption(force)},
        std::string(jwg::kExchangeFileRule)};
    std::u16string file;
    if (const auto exit = jwg::ParseOneFile(cmd, args, file)) return *exit;
    jwg::Progress progress(cmd.name);
    auto bytes = jwg::ReadInput(cmd.name, file);
    if (!bytes) return jwg::kFailed;
    if (const auto exit = jwg::GuardInput(cmd.name, file, *bytes, force))
        return *exit;
    TJGdata g;
    g.SetProgress(&progress);
    g.ReadTempBytes(*bytes);
    bytes.reset();  // the container holds all that is written now

    // Text for people: a console shows it in full, so it goes as text, and
    // a block ends only between entities, never inside a character.
    JsonWriter j([](std::string_view block) {
        return plat::WriteText(plat::Stream::Out, block);
    });
    j.BeginObject(true);
    Header(j, g);
    CurrentSettings(j, g);
    LayerTables(j, g);
    IndicatedPoints(j, g);
    bool written = Entities(j, g, progress);
    if (written) {
        j.EndObject();
        j.LineEnd();
        written = j.Spill(true);
    }
    return written ? jwg::kDone : jwg::StdoutFailed(cmd.name);
}
