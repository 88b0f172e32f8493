/*
 * Builds a synthetic exchange file in memory and counts what it put there, so that a reader's
 * result can be checked against the counts. Generate runs one FileWriter, which appends the
 * header, the layer table and then entities until the requested number is reached. One seeded
 * Random feeds the choices of kind, attributes and numbers, so adding, removing or reordering a
 * draw changes everything written after it. BasePoints supplies the positions of texts and
 * dimensions and remembers the fresh ones, whose number becomes the promised count of distinct
 * base points. Coordinates stay integers until they are printed, which keeps their decimal text
 * exact.
 */
#include "Generator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

namespace jwgen {
namespace {

// A word in both encodings; the legacy bytes are spelled out so that the
// generator needs no converter.
struct Word {
    // Both members must spell the same word; nothing here checks one against the other.
    std::string_view utf8;
    std::string_view cp932;
};

// Text contents: Japanese with full- and half-width forms, a character
// outside JIS X 0208 (髙), trail bytes 0x5C, spaces inside a text.
constexpr Word kTexts[] = {
    {"会議室", "\x89\xef\x8b\x63\x8e\xba"},
    {"廊下", "\x98\x4c\x89\xba"},
    {"階段", "\x8a\x4b\x92\x69"},
    {"便所", "\x95\xd6\x8f\x8a"},
    {"倉庫", "\x91\x71\x8c\xc9"},
    {"事務室", "\x8e\x96\x96\xb1\x8e\xba"},
    {"通り芯", "\x92\xca\x82\xe8\x90\x63"},
    {"Ｘ１", "\x82\x77\x82\x50"},
    {"ＥＶ", "\x82\x64\x82\x75"},
    {"ＰＳ", "\x82\x6f\x82\x72"},
    {"天井高 ＣＨ＝２５００",
     "\x93\x56\x88\xe4\x8d\x82\x20\x82\x62\x82\x67\x81\x81\x82\x51\x82\x54"
     "\x82\x4f\x82\x4f"},
    {"①", "\x87\x40"},
    {"髙島", "\xfb\xfc\x93\x87"},
    {"ｶﾀｶﾅ", "\xb6\xc0\xb6\xc5"},
    {"～", "\x81\x60"},
    {"W1200×H2000", "\x57\x31\x32\x30\x30\x81\x7e\x48\x32\x30\x30\x30"},
    {"床：フローリング ｔ＝１２",
     "\x8f\xb0\x81\x46\x83\x74\x83\x8d\x81\x5b\x83\x8a\x83\x93\x83\x4f\x20"
     "\x82\x94\x81\x81\x82\x50\x82\x51"},
    {"外構", "\x8a\x4f\x8d\x5c"},
    {"FL+100", "FL+100"},
    {"1/100", "1/100"},
};

// The first font is also the header's current one, and the test compares the reader's CurFont with
// it.
constexpr Word kFonts[] = {
    {"ＭＳ ゴシック", "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e"},
    {"ＭＳ 明朝", "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"},
    {"ＭＳ Ｐゴシック",
     "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"},
    {"Arial", "Arial"},
};

// Indexed modulo the table's size, so the sixteen groups and sixteen layers go through these names
// twice.
constexpr Word kLayerNames[] = {
    {"壁", "\x95\xc7"},
    {"建具", "\x8c\x9a\x8b\xef"},
    {"寸法", "\x90\xa1\x96\x40"},
    {"文字", "\x95\xb6\x8e\x9a"},
    {"設備", "\x90\xdd\x94\xf5"},
    {"外構", "\x8a\x4f\x8d\x5c"},
    {"補助線", "\x95\xe2\x8f\x95\x90\xfc"},
    {"敷地", "\x95\x7e\x92\x6e"},
};

constexpr Word kBlockNames[] = {
    {"便器", "\x95\xd6\x8a\xed"},
    {"片開戸", "\x95\xd0\x8a\x4a\x8c\xcb"},
};

constexpr Word kDrawingFolder = {"図面", "\x90\x7d\x96\xca"};

// SplitMix64: tiny, and the same sequence with every standard library
// (the library's distributions are not).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        // The state advances before it is mixed, so a seed of 0 works too; the unsigned arithmetic
        // wraps by design.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n), n > 0.
    int64_t Below(int64_t n) {
        // A zero n would divide by zero, so callers must rule out empty ranges.
        return static_cast<int64_t>(Next() % static_cast<uint64_t>(n));
    }
    // Both ends are included: Between(1, 4) is 1 + Below(4), hence 1 to 4. It needs lo <= hi.
    int64_t Between(int64_t lo, int64_t hi) { return lo + Below(hi - lo + 1); }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // Takes one draw whatever p is; 0 is never true and 1 always is, as Unit stays below 1.
    bool Chance(double p) { return Unit() < p; }
    template <class Items>
    const auto& Pick(const Items& items) {
        // The table must not be empty, since Below needs a positive count.
        return items[static_cast<size_t>(Below(std::ssize(items)))];
    }

private:
    uint64_t state_;
};

// Coordinates are whole numbers of ticks of 1e-4 drawing units, so that
// every value has one exact decimal text.
constexpr int64_t kTicksPerUnit = 10000;

// A position in ticks: 12.5 units is 125000. The near offsets are kept apart because they are far
// smaller than a tick.
struct Point {
    int64_t x = 0, y = 0;  // ticks
    // Near repeats: an offset of a few 1e-11 units per coordinate.
    int32_t nearX = 0, nearY = 0;
};

// Hands out base points: fresh ones in a scrambled grid, or repeats.
class BasePoints {
public:
    // `capacity` is the most fresh points that may be asked for; an entity uses at most one, so
    // the entity count is enough. The maximum with 1 keeps the grid from having no cells.
    BasePoints(const Options& options, int64_t capacity) : options_(options) {
        const auto cells = std::max<int64_t>(capacity, 1);
        // For 2000 points the side is ceil(44.7) = 45, which gives 2025 cells, a pitch of
        // 2,000,000 ticks (200 units) and a step of 1252.
        side_ = static_cast<int64_t>(
            std::ceil(std::sqrt(static_cast<double>(cells))));
        cellCount_ = side_ * side_;
        // The drawing spans -4500 .. 4500: below 1e4, a near repeat
        // written with 15 significant digits keeps its 1e-11 offset.
        pitch_ = 9000 * kTicksPerUnit / side_;
        // A step coprime with the cell count visits every cell once; near
        // the golden section it scatters consecutive points over the grid.
        step_ = std::llround(static_cast<double>(cellCount_) * 0.6180339887);
        while (std::gcd(step_, cellCount_) != 1) ++step_;
    }

    // Chooses between a fresh point, an exact repeat and a near repeat. A positive `distinct`
    // overrides both shares.
    Point Next(Random& rnd) {
        if (options_.distinct > 0) {
            // With distinct = 40 the first 40 calls give fresh points and the later ones repeat
            // those exactly.
            if (std::ssize(fresh_) < options_.distinct) return Fresh(rnd);
            return fresh_[static_cast<size_t>(Below(rnd))];
        }
        // One draw is split by both shares: with 0.2 and 0.4, below 0.2 is an exact repeat, below
        // 0.6 a near one, and the rest is fresh.
        const double r = rnd.Unit();
        // The first point has nothing to repeat and falls through to a fresh one.
        if (!fresh_.empty() && r < options_.dupShare) {
            return fresh_[static_cast<size_t>(Below(rnd))];
        }
        if (!fresh_.empty() && r < options_.dupShare + options_.nearShare) {
            // This is a copy of a stored fresh point. The shifted copy is not stored, so offsets
            // cannot add up over several repeats.
            Point p = fresh_[static_cast<size_t>(Below(rnd))];
            // At most 4e-11 per coordinate: any two repeats of one point
            // stay within 1e-10 of each other, whatever order they meet.
            p.nearX = static_cast<int32_t>(rnd.Between(-4, 4));
            // Starting at 1 makes sure a near repeat differs from its fresh point even when nearX
            // is 0.
            p.nearY = static_cast<int32_t>(rnd.Between(1, 4));
            return p;
        }
        return Fresh(rnd);
    }

    // Repeats are not stored, so this is the number of served points a reader should find.
    int64_t FreshCount() const { return std::ssize(fresh_); }

private:
    int64_t Below(Random& rnd) const { return rnd.Below(std::ssize(fresh_)); }

    Point Fresh(Random& rnd) {
        // With 2025 cells and step 1252 the first point takes cell 0 and the second cell 1252,
        // which is row 27, column 37. No cell comes twice before all have been used.
        const int64_t cell = (next_ * step_) % cellCount_;
        ++next_;
        const int64_t origin = -4500 * kTicksPerUnit;
        Point p;
        // The shift is at most half the pitch, so points of different cells stay at least about
        // half a pitch apart in x or y, far beyond the 1e-10 at which points count as one.
        p.x = origin + (cell % side_) * pitch_ + rnd.Below(pitch_ / 2 + 1);
        p.y = origin + (cell / side_) * pitch_ + rnd.Below(pitch_ / 2 + 1);
        fresh_.push_back(p);
        return p;
    }

    // Only referred to: the caller's options must outlive this object.
    const Options& options_;
    int64_t side_ = 1, cellCount_ = 1, pitch_ = 1, step_ = 1, next_ = 0;
    std::vector<Point> fresh_;
};

class FileWriter {
public:
    FileWriter(const Options& options, std::string& out)
        : options_(options),
          out_(out),
          rnd_(options.seed),
          points_(options, options.entities) {}

    // Meant for one call per writer, as counts and base points accumulate. The distinct count is
    // taken last because the entities create the points.
    Stats Run() {
        if (options_.encoding == Encoding::Utf8Bom) out_ += "\xEF\xBB\xBF";
        Header();
        LayerTable();
        Entities();
        stats_.distinctBasePoints = points_.FreshCount();
        return stats_;
    }

private:
    // ---- text pieces -------------------------------------------------
    void End() { out_ += "\r\n"; }
    void Put(std::string_view s) { out_ += s; }
    void Put(const Word& w) {
        // Plain strings go through the other overload and are ASCII, whose bytes are the same in
        // both encodings.
        out_ += options_.encoding == Encoding::Cp932 ? w.cp932 : w.utf8;
    }
    void Int(int64_t v) {
        char buf[24];
        // 24 characters hold any int64_t, whose longest text has 20.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    void Hex(int v) { out_ += "0123456789ABCDEF"[v & 15]; }
    // A fixed-point number of `scale` decimals, trailing zeros dropped.
    void Fixed(int64_t v, int decimals) {
        // The sign is written first, since the whole part alone would lose it: -5000 ticks is
        // "-0.5" although its whole part is 0.
        if (v < 0) {
            out_ += '-';
            v = -v;
        }
        int64_t scale = 1;
        for (int i = 0; i < decimals; ++i) scale *= 10;
        Int(v / scale);
        int64_t frac = v % scale;
        // A whole number gets no decimal point: 120000 ticks is written "12".
        if (frac == 0) return;
        char digits[20];
        // Filling from the right keeps leading zeros: 10025 ticks leaves a fraction of 25, which
        // becomes "0025" and gives "1.0025".
        for (int i = decimals - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        // The fraction is not zero here, so the loop meets a nonzero digit before it runs off the
        // front.
        int n = decimals;
        while (digits[n - 1] == '0') --n;
        out_ += '.';
        out_.append(digits, static_cast<size_t>(n));
    }
    void Num(int64_t ticks) {
        out_ += ' ';
        Fixed(ticks, 4);
    }
    void Coord(int64_t ticks, int32_t near) {
        out_ += ' ';
        if (near == 0) return Fixed(ticks, 4);
        // Ticks of 1e-4 times 1e7 are steps of 1e-11, to which the offset is added: 125000 ticks
        // and 3 give 1250000000003, written "12.50000000003". The largest coordinate gives 4.5e14,
        // well inside int64_t.
        Fixed(ticks * 10'000'000 + near, 11);
    }
    void Units(std::initializer_list<double> values) {
        // Rounding, not truncating, keeps a value such as 0.1 from landing one tick low.
        for (double v : values) Num(std::llround(v * kTicksPerUnit));
    }

    // ---- header --------------------------------------------------------
    void Header() {
        Put("file=C:\\jww\\");
        Put(kDrawingFolder);
        Put("\\plan ");
        // Seeds that differ modulo 1000 show in the drawing's name, which also contains a space
        // and non-ASCII folder characters.
        Int(static_cast<int64_t>(options_.seed % 1000));
        Put(".jww");
        End();
        Put("hk 0");
        End();
        Put("hs");
        for (int g = 0; g < 16; ++g) Units({g < 4 ? 100.0 : 50.0});
        End();
        Put("hzs 841 594");
        End();
        Put("hcw 1 1.5 2 2.5 3 4 5 6 7 10");
        End();
        Put("hch 1 1.5 2 2.5 3 4 5 6 7 10");
        End();
        Put("hcd 0 0 0 0.5 0.5 0.5 1 1 1 1");
        End();
        Put("hcc 1 1 2 2 3 3 4 4 5 5");
        End();
        if (options_.zusun) {
            Put("bz");
            End();
        }
        Put("hn -4500 -4500 4500 4500");
        End();
        Put("hrgb");
        for (int k = 0; k < 16; ++k) {
            out_ += ' ';
            // Gives sixteen different values: 0, 0x10305, 0x2060A and so on.
            Int((k * 0x10305) & 0xFFFFFF);
        }
        End();
        Put("hp1 0 0");
        End();
        Put("hp2ln 100 0");
        End();
        // The current settings: the first line of each kind.
        Put("lg2");
        End();
        Put("ly5");
        End();
        Put("lc3");
        End();
        Put("lt1");
        End();
        Put("lw1");
        End();
        Put("cn3");
        End();
        Put("cn\"$");
        Put(kFonts[0]);
        End();
        Put("cc0");
        End();
        Put("pn1");
        End();
    }

    void LayerTable() {
        for (int g = 0; g < 16; ++g) {
            Put("lg");
            Hex(g);
            // Group 2 gets another value than the rest; it is the group that the header and the
            // end of this table select.
            Put(g == 2 ? " 2" : " 1");
            End();
            Put("lgn");
            Put(kLayerNames[static_cast<size_t>(g) % std::size(kLayerNames)]);
            End();
            for (int l = 0; l < 16; ++l) {
                Put("ly");
                Hex(l);
                Put(" 1");
                End();
                Put("lyn");
                Put(kLayerNames[static_cast<size_t>(l) %
                                std::size(kLayerNames)]);
                // The names repeat after eight layers; the number behind them keeps each name
                // unique within its group.
                Put(" ");
                Int(l);
                End();
            }
        }
        // Back to the current layer for the entities.
        Put("lg2");
        End();
        Put("ly5");
        End();
    }

    // ---- entities ------------------------------------------------------
    enum class Kind {
        Line,
        Curve,
        Text,
        Dim,
        Circle,
        Arc,
        Pnt,
        Mark,
        // The solids from here to Sg must stay together and in this order, because Attributes
        // tests for them as a range.
        Sl2,
        Sl3,
        Sl4,
        Sc,
        Se,
        So,
        Sg,
        Block
    };

    Kind NextKind() {
        // Returns without a draw, so a text-only drawing spends its random numbers on contents
        // alone.
        if (options_.mix == Mix::Texts) return Kind::Text;
        struct Weighted {
            Kind kind;
            int weight;
        };
        static constexpr Weighted kWeights[] = {
            {Kind::Line, 28}, {Kind::Curve, 10}, {Kind::Text, 25},
            {Kind::Dim, 10},  {Kind::Circle, 6}, {Kind::Arc, 6},
            {Kind::Pnt, 3},   {Kind::Mark, 2},   {Kind::Sl2, 1},
            {Kind::Sl3, 2},   {Kind::Sl4, 2},    {Kind::Sc, 1},
            {Kind::Se, 1},    {Kind::So, 1},     {Kind::Sg, 1},
            {Kind::Block, 1},
        };
        // The weights add up to 100 now and read as percentages of picks, but the sum is computed
        // so that they can be changed freely.
        int total = 0;
        for (const auto& w : kWeights) total += w.weight;
        int r = static_cast<int>(rnd_.Below(total));
        for (const auto& w : kWeights) {
            // For r = 30 the lines' 28 are passed and 2 is left, which is below the curves' 10: a
            // curve.
            if (r < w.weight) return w.kind;
            r -= w.weight;
        }
        return Kind::Line;
    }

    void Entities() {
        int64_t left = options_.entities;
        // Each round subtracts what was really written, and a curve is cut to what is left, so the
        // total meets the request exactly. Zero or less writes no entity.
        while (left > 0) {
            const Kind kind = NextKind();
            Attributes(kind);
            left -= Entity(kind, left);
        }
    }

    // Occasional attribute lines before an entity, as the host writes
    // them when the selection changes layer, colour, text kind or font.
    void Attributes(Kind kind) {
        if (rnd_.Chance(0.02)) {
            Put("lg");
            Hex(static_cast<int>(rnd_.Below(16)));
            End();
            Put("ly");
            Hex(static_cast<int>(rnd_.Below(16)));
            End();
        }
        // A dimension counts as text because its second line is a text entity with kind and font.
        const bool text = kind == Kind::Text || kind == Kind::Dim;
        if (rnd_.Chance(0.03)) {
            Put("lc");
            Int(rnd_.Between(1, 9));
            End();
        }
        // The kind is tested before the draw, so other kinds take no random number here; swapping
        // the operands would change the files.
        if (!text && rnd_.Chance(0.01)) {
            Put("lt");
            Int(rnd_.Between(1, 9));
            End();
        }
        if (text && rnd_.Chance(0.03)) {
            // A quarter of these changes use cn0 with its sizes spelled out, the others one of the
            // numbered kinds 1 to 10.
            if (rnd_.Chance(0.25)) {
                Put("cn0");
                Units({2.5, 2.5, 0.5});
                out_ += ' ';
                Int(rnd_.Between(1, 9));
            } else {
                Put("cn");
                Int(rnd_.Between(1, 10));
            }
            End();
        }
        if (text && rnd_.Chance(0.01)) {
            Put("cn\"$");
            Put(rnd_.Pick(kFonts));
            End();
        }
        if (text && rnd_.Chance(0.01)) {
            Put("cc");
            Int(rnd_.Between(0, 8));
            End();
        }
        if ((kind == Kind::Pnt || kind == Kind::Mark) && rnd_.Chance(0.05)) {
            Put("pn");
            Int(rnd_.Between(1, 9));
            End();
        }
        if (kind >= Kind::Sl2 && kind <= Kind::Sg && rnd_.Chance(0.3)) {
            // The colour follows as one decimal number from 0 to 0xFFFFFF.
            Put("lc10 ");
            Int(rnd_.Below(0x1000000));
            End();
        }
        if (rnd_.Chance(0.01)) {
            Put("z");
            Int(rnd_.Between(1, 5));
            End();
        }
        if (rnd_.Chance(0.005)) {
            Put("hhp");
            Int(rnd_.Between(1, 99));
            End();
        }
    }

    // In ticks: -4500 to 4500 units, the span that the header's hn line states.
    int64_t Anywhere() { return rnd_.Between(-45'000'000, 45'000'000); }
    // In ticks: 0.1 to 500 units in steps of 0.1, never zero.
    int64_t Length() { return rnd_.Between(1, 5000) * 1000; }

    // Writes one entity (a curve: several lines); returns how many
    // entities it wrote, at most `left`.
    int64_t Entity(Kind kind, int64_t left) {
        switch (kind) {
            case Kind::Line:
                LineOf(Anywhere(), Anywhere());
                ++stats_.lines;
                return 1;
            case Kind::Curve:
                return Curve(left);
            case Kind::Text:
                Text();
                return 1;
            case Kind::Dim:
                Dim();
                return 1;
            case Kind::Circle:
                Put("ci");
                Num(Anywhere());
                Num(Anywhere());
                Num(Length());
                End();
                ++stats_.circles;
                return 1;
            case Kind::Arc:
                // An arc shares the circle's code; the four additional numbers are what sets it
                // apart. The second of them starts at 1, so it is never zero.
                Put("ci");
                Num(Anywhere());
                Num(Anywhere());
                Num(Length());
                Units({static_cast<double>(rnd_.Below(360)),
                       static_cast<double>(rnd_.Between(1, 359)),
                       rnd_.Chance(0.8) ? 1.0 : 0.5, 0.0});
                End();
                ++stats_.arcs;
                return 1;
            case Kind::Pnt:
                Put("pt");
                Num(Anywhere());
                Num(Anywhere());
                End();
                ++stats_.points;
                return 1;
            case Kind::Mark:
                // A mark is a point line with three more numbers, the last from -7 to -1 or from 1
                // to 11, never 0.
                Put("pt");
                Num(Anywhere());
                Num(Anywhere());
                Put(" 1 0 ");
                Int(rnd_.Chance(0.5) ? -rnd_.Between(1, 7)
                                     : rnd_.Between(1, 11));
                End();
                ++stats_.marks;
                return 1;
            case Kind::Sl2:
                return Solid(2);
            case Kind::Sl3:
                return Solid(3);
            case Kind::Sl4:
                return Solid(4);
            case Kind::Sc:
                return RoundSolid("sc", true, {-1, 0, 5, 100});
            case Kind::Se:
                return RoundSolid("se", true, {0, 100});
            case Kind::So:
                return RoundSolid("so", false, {});
            case Kind::Sg:
                return RoundSolid("sg", false, {});
            case Kind::Block:
                Put("BL");
                Num(Anywhere());
                Num(Anywhere());
                out_ += ' ';
                Put(rnd_.Pick(kBlockNames));
                End();
                ++stats_.blocks;
                return 1;
        }
        return 1;
    }

    // A line of four numbers, starting at (x, y); returns its end.
    std::pair<int64_t, int64_t> LineOf(int64_t x, int64_t y) {
        const int64_t x2 = x + rnd_.Between(-50'000, 50'000);
        // The end lies at least one tick higher than the start, so no line has zero length.
        const int64_t y2 = y + rnd_.Between(1, 50'000);
        // The first number has no space before it: a line entity starts with the number itself,
        // not with a code.
        Fixed(x, 4);
        Num(y);
        Num(x2);
        Num(y2);
        End();
        return {x2, y2};
    }

    int64_t Curve(int64_t left) {
        // Two to twelve lines, but no more than are still wanted; with one left, the curve has a
        // single line.
        const int64_t n = std::min<int64_t>(rnd_.Between(2, 12), left);
        Put("pl");
        End();
        std::pair<int64_t, int64_t> end{Anywhere(), Anywhere()};
        // Each line starts where the one before ended, so the block forms a connected chain.
        for (int64_t i = 0; i < n; ++i) end = LineOf(end.first, end.second);
        Put("#");
        End();
        // The lines count as entities one by one; the curve itself is only tallied beside them.
        stats_.lines += n;
        ++stats_.curves;
        return n;
    }

    void Text() {
        static constexpr std::string_view kCodes[] = {
            "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};
        // Nine in ten texts use ch; the rest pick one of the nine other codes.
        Put(rnd_.Chance(0.9) ? std::string_view("ch") : rnd_.Pick(kCodes));
        BasePointAndVector();
        // The quote opens the text, which runs to the end of the line; no closing quote is
        // written.
        Put(" \"");
        if (rnd_.Chance(0.2)) {
            Put("No.");
            Int(rnd_.Below(1000));
        } else {
            Put(rnd_.Pick(kTexts));
        }
        End();
        ++stats_.texts;
    }

    // Writes three lines that make one entity: the msg mark, a horizontal line and its text. Only
    // stats_.dims grows, not the counts of lines or texts.
    void Dim() {
        Put("msg");
        End();
        const int64_t x = Anywhere(), y = Anywhere();
        // 50 to 10000 units in steps of 50, so the division below gives the exact whole number for
        // the text.
        const int64_t length = rnd_.Between(1, 200) * 50 * kTicksPerUnit;
        Fixed(x, 4);
        Num(y);
        Num(x + length);
        Num(y);
        End();
        Put("cs");
        BasePointAndVector();
        Put(" \"");
        Int(length / kTicksPerUnit);
        End();
        ++stats_.dims;
    }

    void BasePointAndVector() {
        // Texts and dimensions draw from the same supply, so one may repeat the base point of the
        // other.
        const Point p = points_.Next(rnd_);
        Coord(p.x, p.nearX);
        Coord(p.y, p.nearY);
        const int64_t size = rnd_.Between(5, 40) * kTicksPerUnit;
        // The vector is (size, 0) for four in five and (0, -size) for the others; size is 5 to 40
        // units, so it is never null.
        if (rnd_.Chance(0.8)) {
            Num(size);
            Put(" 0");
        } else {
            Put(" 0");
            Num(-size);
        }
    }

    // `corners` must be 2 to 4, as the direction tables have four entries.
    int64_t Solid(int corners) {
        // Corners of a convex polygon around a centre: never coinciding.
        const int64_t cx = Anywhere(), cy = Anywhere();
        const int64_t r = Length();
        static constexpr int64_t kDx[] = {1, 0, -1, 0}, kDy[] = {0, 1, 0, -1};
        Put("sl");
        for (int i = 0; i < corners; ++i) {
            Num(cx + kDx[i] * r);
            Num(cy + kDy[i] * r);
        }
        End();
        ++stats_.solids;
        return 1;
    }

    // Writes the shared numbers of the four round solids, then either a code picked from `codes`
    // or half the radius. With `withCode` set, `codes` must not be empty.
    int64_t RoundSolid(std::string_view code, bool withCode,
                       std::initializer_list<int> codes) {
        const int64_t r = Length();
        Put(code);
        Num(Anywhere());
        Num(Anywhere());
        Num(r);
        Units({1.0, 0.0, 0.0, static_cast<double>(rnd_.Between(1, 360))});
        if (withCode) {
            out_ += ' ';
            Int(codes.begin()[rnd_.Below(std::ssize(codes))]);
        } else {
            Num(r / 2);
        }
        End();
        ++stats_.solids;
        return 1;
    }

    // The options and the output belong to the caller and must outlive the writer.
    const Options& options_;
    std::string& out_;
    Random rnd_;
    BasePoints points_;
    Stats stats_;
};

}  // namespace

// Appends to `out` without clearing it; a negative entity count reserves and writes like zero.
Stats Generate(const Options& options, std::string& out) {
    // About 40 bytes a line: one reservation for the whole file.
    out.reserve(out.size() + 24'000 +
                static_cast<size_t>(std::max<int64_t>(options.entities, 0)) *
                    48);
    return FileWriter(options, out).Run();
}

}  // namespace jwgen
