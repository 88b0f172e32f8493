// jwg svg: the selection drawn as the host draws it, the answer over it.
// Every entity is drawn twice by the same code: once to measure the
// picture (Bounds), once to write it (Picture), so that the two cannot
// disagree. Both passes walk the entity index once: linear in the file.
#include "jwg/Svg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu/EntityKinds.h"
#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/Platform.h"
#include "MyFunc/Utf.h"
#include "jwg/Commands.h"
#include "jwg/ExchangeFile.h"
#include "jwg/MarkerShapes.h"
#include "jwg/Progress.h"

namespace {

constexpr double kPictureSize = 800;  // px, the drawing's longer side
constexpr double kMargin = 40;        // px around the drawing
constexpr double kScaleBarRoom = 40;  // px below the margin
constexpr double kMarkerRadius = 6;   // px, a marker of scale 1
constexpr double kPointRadius = 1.5;  // px
constexpr double kAnswerMark = 5;     // px, the ring around an answer point
constexpr double kLabelSize = 11;     // px, block names and the scale bar
// Coordinates beyond this are not drawn: they would crush the rest of the
// picture into one pixel (and non-finite ones cannot be written).
constexpr double kFar = 1e15;

struct Pt {
    double x, y;
};

Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }

bool Drawable(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) {
        return std::isfinite(v) && std::fabs(v) < kFar;
    });
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// A point of an ellipse of radius r flattened by he (the minor axis is
// r * he), tilted by ka degrees, at the parameter angle t degrees.
Pt EllipsePoint(Pt c, double r, double he, double ka, double t) {
    const double ex = r * std::cos(Radians(t));
    const double ey = r * he * std::sin(Radians(t));
    const double k = Radians(ka);
    return {c.x + ex * std::cos(k) - ey * std::sin(k),
            c.y + ex * std::sin(k) + ey * std::cos(k)};
}

// An elliptical arc or sector: centre, radius, flattening, tilt, start
// angle and sweep (degrees, counter-clockwise when positive). A sweep of
// 0 or of a whole turn and more is the whole ellipse.
struct EllipseArc {
    Pt c;
    double r, he, ka, sa, sweep;
    bool Whole() const { return sweep == 0 || std::fabs(sweep) >= 360; }
    Pt At(double t, double radius) const {
        return EllipsePoint(c, radius, he, ka, t);
    }
};

// What a solid of an ellipse fills: the sector to the centre, the segment
// to the chord, or the ring between an inner and the outer radius.
enum class Fill { Sector, Segment, Ring };

// The width of a text on paper: half-width characters take half the
// character width, every character is followed by the spacing but the
// last.
double PaperWidth(std::u16string_view s, double mw, double md) {
    double width = 0;
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xDC00 && c <= 0xDFFF && i > 0) continue;  // pair's 2nd
        const bool half = c < 0x100 || (c >= 0xFF61 && c <= 0xFF9F);
        width += half ? mw / 2 : mw;
        ++chars;
    }
    return chars ? width + md * static_cast<double>(chars - 1) : 0;
}

// One text as the host places it: at its base point, in the direction of
// its vector. Its size is the text kind's on paper, in the drawing at the
// scale of its layer group, unless the host gave the drawing in paper
// millimetres ("bz"). The base-point code (cc) says where the base point
// lies on the text's box: 0-2 along its bottom (left, centre, right),
// 3-5 along its middle, 6-8 along its top, the box's bottom running along
// the vector. A vertical text ("cv") fills the same box in one column:
// its glyphs stand upright towards the vector and follow one another from
// the vector's end down to its start.
struct TextPlacement {
    Pt base;
    double angle;   // degrees, counter-clockwise
    double height;  // 0: no size of its own
    double aspect;  // the length along the vector per unit of height
    int code;       // base-point code 0-8
    bool vertical;

    // The height drawn: at least minHeight (0: true to scale), but grown
    // no longer than the picture is wide, however narrow its characters.
    double Drawn(double minHeight) const {
        const double longest = minHeight * (kPictureSize / kMinTextSize);
        return std::max(height, std::min(minHeight, longest / aspect));
    }
};

constexpr int32_t kVerticalText = 1;  // the reader's number for "cv"

TextPlacement PlaceText(const TJGdata& g, const TJwwEntText& e) {
    double scale = 1;
    const auto lg = static_cast<size_t>(e.att.LGrp);
    if (!g.Zusun && e.att.LGrp >= 0 && lg < g.LGrpScale.size())
        scale = g.LGrpScale[lg];
    const double angle =
        e.x2 == 0 && e.y2 == 0 ? 0 : Degrees(std::atan2(e.y2, e.x2));
    const double height = e.mh * scale;
    const double length = PaperWidth(e.st, e.mw, e.md) * scale;
    // Without a size of its own a text keeps the proportions of its
    // characters, each as wide as high.
    const bool sized =
        height > 0 && Drawable({height, length, length / height});
    return {{e.x1, e.y1},
            angle,
            sized ? height : 0,
            sized ? length / height : PaperWidth(e.st, 1, 0),
            e.cc >= 0 && e.cc <= 8 ? e.cc : 0,
            e.no == kVerticalText};
}

// The corners of a text's box drawn minHeight high at least, grown about
// its base point: lower left, lower right, upper left, upper right in the
// frame of its vector.
std::array<Pt, 4> TextBox(const TextPlacement& t, double minHeight) {
    const double height = t.Drawn(minHeight);
    const double length = t.aspect * height;
    const double a = Radians(t.angle);
    const Pt along{length * std::cos(a), length * std::sin(a)};
    const Pt up{-height * std::sin(a), height * std::cos(a)};
    const double h = t.code % 3 / 2.0, v = t.code / 3 / 2.0;
    const Pt ll{t.base.x - h * along.x - v * up.x,
                t.base.y - h * along.y - v * up.y};
    return {ll, ll + along, ll + up, ll + along + up};
}

// The first pass: the box that holds everything drawn.
class Bounds {
public:
    // Texts measured as drawn at least minHeight high (drawing units).
    explicit Bounds(double minTextHeight = 0) : minText_(minTextHeight) {}

    void Add(Pt p) {
        lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y)};
        hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y)};
    }
    bool Empty() const { return lo_.x > hi_.x; }
    Pt Lo() const { return lo_; }
    Pt Hi() const { return hi_; }
    // The height of the lowest text, infinity without texts.
    double LowestText() const { return lowestText_; }

    // The drawing operations of Picture, measured.
    void Line(std::string_view, std::string_view, Pt a, Pt b) {
        Add(a);
        Add(b);
    }
    void Polygon(std::string_view, std::string_view, std::span<const Pt> ps) {
        for (const Pt p : ps) Add(p);
    }
    void Arc(std::string_view, std::string_view, const EllipseArc& a) {
        AddEllipse(a.c, a.r);
    }
    void Solid(std::string_view, std::string_view, const EllipseArc& a, Fill,
               double) {
        AddEllipse(a.c, a.r);
    }
    void Point(std::string_view, std::string_view, Pt p) { Add(p); }
    void Marker(std::string_view, std::string_view, Pt p, double, double,
                int32_t) {
        Add(p);
    }
    void Text(std::string_view, std::string_view, const TextPlacement& t,
              std::u16string_view) {
        lowestText_ = std::min(lowestText_, t.height);
        for (const Pt p : TextBox(t, minText_)) Add(p);
    }
    void Block(std::string_view, std::string_view, Pt p, std::u16string_view) {
        Add(p);
    }
    void BeginGroup(std::string_view) {}
    void EndGroup() {}

private:
    void AddEllipse(Pt c, double r) {
        const double ar = std::fabs(r);
        Add({c.x - ar, c.y - ar});
        Add({c.x + ar, c.y + ar});
    }
    Pt lo_{std::numeric_limits<double>::infinity(),
           std::numeric_limits<double>::infinity()};
    Pt hi_{-std::numeric_limits<double>::infinity(),
           -std::numeric_limits<double>::infinity()};
    double minText_;
    double lowestText_ = std::numeric_limits<double>::infinity();
};

// Appends a number: pixels with two decimals, enough on a screen.
void Num(std::string& out, double v) {
    if (!(std::fabs(v) >= 0.005)) v = 0;  // no "-0.00", no NaN
    v = std::clamp(v, -1e12, 1e12);       // fits the buffer
    char buf[48];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    // 12.50 -> 12.5, 12.00 -> 12
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
    out += text;
}

// Text as XML character data (UTF-8): the markup characters escaped, the
// characters XML cannot hold (controls, lone surrogates, U+FFFE/FFFF)
// replaced by U+FFFD.
void AppendEscaped(std::string& out, std::u16string_view s) {
    std::u16string clean;
    clean.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            clean += c;
            clean += s[++i];
        } else if (low || high || (c < 0x20 && c != u'\t') || c == 0xFFFE ||
                   c == 0xFFFF) {
            clean += u'\uFFFD';
        } else {
            clean += c;
        }
    }
    AppendXmlEscaped(out, Utf16ToUtf8(clean));
}

// "#rrggbb" of a packed value r + g*256 + b*65536.
std::string Hex(int32_t rgb) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s = "#";
    for (const int shift : {0, 8, 16}) {
        const int v = (rgb >> shift) & 0xFF;
        s += kDigits[v >> 4];
        s += kDigits[v & 15];
    }
    return s;
}

// The second pass: every element written to the stream as it is drawn,
// in pixels, y down as SVG wants it.
class Picture {
public:
    Picture(std::ostream& out, Pt lo, double scale, double height,
            double minTextHeight)
        : out_(out),
          lo_(lo),
          scale_(scale),
          height_(height),
          minText_(minTextHeight) {}

    // Drawing the answer: one colour of its own, wider strokes, and every
    // point ringed.
    void SetAnswer(bool answer) { answer_ = answer; }

    void Line(std::string_view cls, std::string_view colour, Pt a, Pt b) {
        Open("line", cls);
        Attr("x1", X(a));
        Attr("y1", Y(a));
        Attr("x2", X(b));
        Attr("y2", Y(b));
        Stroke(colour);
        Close();
    }
    void Polygon(std::string_view cls, std::string_view colour,
                 std::span<const Pt> ps) {
        Open("polygon", cls);
        s_ += " points=\"";
        for (size_t i = 0; i < ps.size(); ++i) {
            if (i) s_ += ' ';
            XY(ps[i]);
        }
        s_ += '"';
        FillOnly(colour);
        Close();
    }
    void Arc(std::string_view cls, std::string_view colour,
             const EllipseArc& a) {
        Open("path", cls);
        s_ += " d=\"";
        EllipsePath(a, a.r, false);
        s_ += '"';
        Stroke(colour);
        s_ += " fill=\"none\"";
        Close();
    }
    void Solid(std::string_view cls, std::string_view colour,
               const EllipseArc& a, Fill fill, double inner) {
        Open("path", cls);
        s_ += " d=\"";
        if (fill == Fill::Sector && !a.Whole()) {
            s_ += 'M';
            XY(a.c);
            s_ += " L";
            XY(a.At(a.sa, a.r));
        }
        EllipsePath(a, a.r, fill == Fill::Sector && !a.Whole());
        if (fill == Fill::Ring) {
            if (a.Whole()) {
                EllipsePath(a, inner, false);
            } else {
                s_ += " L";
                XY(a.At(a.sa + a.sweep, inner));
                const EllipseArc back{a.c,     a.r, a.he, a.ka, a.sa + a.sweep,
                                      -a.sweep};
                ArcTo(back, inner);
            }
        }
        s_ += " Z\"";
        if (fill == Fill::Ring) s_ += " fill-rule=\"evenodd\"";
        FillOnly(colour);
        Close();
    }
    void Point(std::string_view cls, std::string_view colour, Pt p) {
        Open("circle", cls);
        Attr("cx", X(p));
        Attr("cy", Y(p));
        if (answer_) {
            Attr("r", kAnswerMark);
            Stroke(colour);
            s_ += " fill=\"none\"";
        } else {
            Attr("r", kPointRadius);
            FillOnly(colour);
        }
        Close();
    }
    // A marker of a shape code at a scale and an angle (degrees); a code
    // without a shape is drawn as a point.
    void Marker(std::string_view cls, std::string_view colour, Pt p,
                double scale, double angle, int32_t code) {
        const jwgmark::Shape* shape = jwgmark::ShapeOfCode(code);
        if (!shape) return Point(cls, colour, p);
        const double r =
            std::clamp(kMarkerRadius * std::fabs(scale), 1.0, 200.0);
        const double a = -Radians(angle);  // y down
        const auto at = [&](jwgmark::Point u) {
            return std::pair{
                X(p) + r * (u.x * std::cos(a) + u.y * std::sin(a)),
                Y(p) + r * (u.x * std::sin(a) - u.y * std::cos(a))};
        };
        bool filled = false;
        Open("path", cls);
        s_ += " d=\"";
        for (const jwgmark::Stroke& st : shape->strokes) {
            using K = jwgmark::Stroke::Kind;
            if (st.kind == K::Ring || st.kind == K::Dot) {
                const double rr = st.kind == K::Ring ? r : std::max(r / 3, 1.5);
                filled = st.kind == K::Dot;
                Circle(X(p), Y(p), rr);
                continue;
            }
            for (size_t i = 0; i < st.points.size(); ++i) {
                const auto [x, y] = at(st.points[i]);
                s_ += i ? " L" : " M";
                PairXY(x, y);
            }
            if (st.kind == K::Polygon) s_ += " Z";
        }
        s_ += '"';
        if (filled) {
            FillOnly(colour);
        } else {
            Stroke(colour);
            s_ += " fill=\"none\"";
        }
        Close();
    }
    void Text(std::string_view cls, std::string_view colour,
              const TextPlacement& t, std::u16string_view text) {
        const double height = t.Drawn(minText_) * scale_;
        const double length = t.aspect * height;
        Open("text", cls);
        if (t.vertical) {
            // One column down the middle of the box, from its top (the
            // vector's end), turned so that the glyphs' tops face along
            // the vector.
            const auto box = TextBox(t, minText_);
            const Pt top{(box[1].x + box[3].x) / 2, (box[1].y + box[3].y) / 2};
            Attr("x", X(top));
            Attr("y", Y(top));
            // Upright Latin letters and digits too: SVG 1.1 says it with
            // the attribute, browsers with the style.
            s_ +=
                " writing-mode=\"tb\" glyph-orientation-vertical=\"0\""
                " style=\"text-orientation:upright\"";
            Attr("font-size", std::max(height, 0.01));
            FitLength(t, length);
            Rotate(t.angle - 90, top);
        } else {
            // The baseline runs through the base point, lowered by half
            // the height or the whole for codes 3-5 and 6-8 (on the page,
            // before the rotation about the base point).
            const double drop = t.code / 3 * height / 2;
            Attr("x", X(t.base));
            Attr("y", Y(t.base) + drop);
            Attr("font-size", std::max(height, 0.01));
            if (t.code % 3 != 0)
                s_ += t.code % 3 == 1 ? " text-anchor=\"middle\""
                                      : " text-anchor=\"end\"";
            FitLength(t, length);
            Rotate(t.angle, t.base);
        }
        FillOnly(colour);
        s_ += " xml:space=\"preserve\">";
        AppendEscaped(s_, text);
        s_ += "</text>\n";
        Flush();
    }
    // A block: a small cross at its insertion point and its name.
    void Block(std::string_view cls, std::string_view colour, Pt p,
               std::u16string_view name) {
        BeginGroup(cls);
        Marker("", colour, p, 0.5, 0, -4);
        Open("text", "");
        Attr("x", X(p) + 4);
        Attr("y", Y(p) - 4);
        Attr("font-size", kLabelSize);
        FillOnly(colour);
        s_ += '>';
        AppendEscaped(s_, name);
        s_ += "</text>\n";
        EndGroup();
    }
    void BeginGroup(std::string_view cls) {
        s_ += "<g";
        Class(cls);
        s_ += ">\n";
        Flush();
    }
    void EndGroup() {
        s_ += "</g>\n";
        Flush();
    }

    // A bar of a round length, about a fifth of the picture's width, and
    // its length in drawing units.
    void ScaleBar(double widthPx) {
        const double want = widthPx / 5 / scale_;
        const double decade = std::pow(10, std::floor(std::log10(want)));
        double length = decade;
        for (const double m : {2.0, 5.0})
            if (decade * m <= want) length = decade * m;
        const double px = length * scale_;
        const double y = height_ - kScaleBarRoom / 2;
        s_ += "<g class=\"scalebar\" stroke=\"#000000\" stroke-width=\"1\">\n";
        s_ += "<path fill=\"none\" d=\"M";
        PairXY(kMargin, y - 4);
        s_ += " L";
        PairXY(kMargin, y);
        s_ += " L";
        PairXY(kMargin + px, y);
        s_ += " L";
        PairXY(kMargin + px, y - 4);
        s_ += "\"/>\n<text stroke=\"none\" fill=\"#000000\"";
        Attr("x", kMargin + px + 6);
        Attr("y", y);
        Attr("font-size", kLabelSize);
        s_ += '>';
        char buf[48];
        const auto res = std::to_chars(buf, buf + sizeof buf, length);
        s_.append(buf, res.ptr);
        s_ += "</text>\n</g>\n";
        Flush();
    }

private:
    // A text of its own size stretched or squeezed to its length on
    // paper; one without keeps the font's.
    void FitLength(const TextPlacement& t, double length) {
        if (t.height > 0 && length >= 0.01 && std::isfinite(length)) {
            Attr("textLength", length);
            s_ += " lengthAdjust=\"spacingAndGlyphs\"";
        }
    }
    // Turned counter-clockwise in the drawing by `degrees` about p.
    void Rotate(double degrees, Pt p) {
        if (degrees == 0) return;
        s_ += " transform=\"rotate(";
        Num(s_, -degrees);
        s_ += ' ';
        XY(p);
        s_ += ")\"";
    }
    double X(Pt p) const { return kMargin + (p.x - lo_.x) * scale_; }
    double Y(Pt p) const {
        return height_ - kScaleBarRoom - kMargin - (p.y - lo_.y) * scale_;
    }

    void Open(std::string_view element, std::string_view cls) {
        s_ += '<';
        s_ += element;
        Class(cls);
    }
    void Class(std::string_view cls) {
        if (cls.empty()) return;
        s_ += " class=\"";
        if (answer_) s_ += "answer ";
        s_ += cls;
        s_ += '"';
    }
    void Close() {
        s_ += "/>\n";
        Flush();
    }
    void Flush() {
        out_.write(s_.data(), static_cast<std::streamsize>(s_.size()));
        s_.clear();
    }
    void Attr(std::string_view name, double v) {
        s_ += ' ';
        s_ += name;
        s_ += "=\"";
        Num(s_, v);
        s_ += '"';
    }
    void Stroke(std::string_view colour) {
        s_ += " stroke=\"";
        s_ += answer_ ? answerColour_ : colour;
        s_ += answer_ ? "\" stroke-width=\"2\"" : "\" stroke-width=\"1\"";
    }
    void FillOnly(std::string_view colour) {
        s_ += " fill=\"";
        s_ += answer_ ? answerColour_ : colour;
        s_ += '"';
    }
    void PairXY(double x, double y) {
        Num(s_, x);
        s_ += ' ';
        Num(s_, y);
    }
    void XY(Pt p) { PairXY(X(p), Y(p)); }
    void Circle(double cx, double cy, double r) {
        s_ += " M";
        PairXY(cx + r, cy);
        for (const double dx : {-r, r}) {
            s_ += " A";
            PairXY(r, r);
            s_ += " 0 1 0 ";
            PairXY(cx + dx, cy);
        }
        s_ += " Z";
    }
    // The ellipse of radius r: whole (from its parameter 0), or the arc
    // from a's start over its sweep, moving to its start first unless
    // `joined` (the pen is there already).
    void EllipsePath(const EllipseArc& a, double r, bool joined) {
        if (a.Whole()) {
            const EllipseArc half{a.c, a.r, a.he, a.ka, 0, 180};
            s_ += " M";
            XY(half.At(0, r));
            ArcTo(half, r);
            ArcTo({a.c, a.r, a.he, a.ka, 180, 180}, r);
            return;
        }
        if (!joined) {
            s_ += " M";
            XY(a.At(a.sa, r));
        }
        ArcTo(a, r);
    }
    // The SVG arc command to the arc's end. Counter-clockwise in the
    // drawing (y up) is clockwise on the page; a negative flattening
    // mirrors the ellipse and turns it the other way.
    void ArcTo(const EllipseArc& a, double r) {
        const bool ccw = (a.sweep >= 0) == (a.he >= 0);
        s_ += " A";
        PairXY(std::fabs(r) * scale_, std::fabs(r * a.he) * scale_);
        s_ += ' ';
        Num(s_, -a.ka);
        s_ += std::fabs(a.sweep) > 180 ? " 1" : " 0";
        s_ += ccw ? " 0 " : " 1 ";
        XY(a.At(a.sa + a.sweep, r));
    }

    std::ostream& out_;
    Pt lo_;
    double scale_;
    double height_;
    double minText_;
    bool answer_ = false;
    std::string answerColour_ = Hex(kAnswerColour);
    std::string s_;  // the element being written
};

std::string Colour(int32_t col) { return Hex(TJGdata::GetColorDisp(col)); }

// A solid's colour: its RGB value under line colour 10, else the pen's.
std::string SolidColour(const TJwwEntAttr& att, int32_t rgb) {
    return att.Col == 10 ? Hex(rgb) : Colour(att.Col);
}

// Draws one entity of each kind on a canvas (Bounds or Picture); an
// entity with a coordinate that cannot be drawn is left out.
template <class Canvas>
struct Draw {
    Canvas& c;
    const TJGdata& g;
    std::string_view cls;

    void operator()(const TJwwEntLine& e) {
        if (Drawable({e.x1, e.y1, e.x2, e.y2}))
            c.Line(cls, Colour(e.att.Col), {e.x1, e.y1}, {e.x2, e.y2});
    }
    void operator()(const TJwwEntCircle& e) {
        if (Drawable({e.cx, e.cy, e.cr}))
            c.Arc(cls, Colour(e.att.Col), {{e.cx, e.cy}, e.cr, 1, 0, 0, 360});
    }
    void operator()(const TJwwEntArc& e) {
        if (!Drawable({e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka})) return;
        double sweep = std::fmod(e.ea - e.sa, 360.0);
        if (sweep < 0) sweep += 360;
        c.Arc(cls, Colour(e.att.Col),
              {{e.cx, e.cy}, e.cr, e.he, e.ka, e.sa, sweep == 0 ? 360 : sweep});
    }
    void operator()(const TJwwEntText& e) {
        if (Drawable({e.x1, e.y1, e.x2, e.y2})) Text(cls, e);
    }
    // A text whose size cannot be drawn is drawn at its base point only.
    void Text(std::string_view textCls, const TJwwEntText& e) {
        c.Text(textCls, Colour(e.att.Col), PlaceText(g, e), e.st);
    }
    void operator()(const TJwwEntPnt& e) {
        if (Drawable({e.px, e.py}))
            c.Point(cls, Colour(e.att.Col), {e.px, e.py});
    }
    void operator()(const TJwwEntMark& e) {
        if (Drawable({e.px, e.py}))
            c.Marker(cls, Colour(e.att.Col), {e.px, e.py},
                     std::isfinite(e.bai) ? e.bai : 1,
                     std::isfinite(e.ang) ? std::fmod(e.ang, 360) : 0, e.cod);
    }
    void operator()(const TJwwEntDim& e) {
        const TJwwEntLine& l = e.lin;
        const TJwwEntText& t = e.txt;
        if (!Drawable({l.x1, l.y1, l.x2, l.y2, t.x1, t.y1, t.x2, t.y2})) return;
        c.BeginGroup(cls);
        c.Line("", Colour(l.att.Col), {l.x1, l.y1}, {l.x2, l.y2});
        Text("", t);
        c.EndGroup();
    }
    void operator()(const TJwwEntBlk& e) {
        if (Drawable({e.px, e.py}))
            c.Block(cls, Colour(e.att.Col), {e.px, e.py}, e.nam);
    }
    void operator()(const TJwwEntSld2& e) {
        if (Drawable({e.x1, e.y1, e.x2, e.y2}))
            c.Line(cls, SolidColour(e.att, e.Color), {e.x1, e.y1},
                   {e.x2, e.y2});
    }
    void operator()(const TJwwEntSld3& e) {
        if (!Drawable({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3})) return;
        const Pt ps[] = {{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}};
        c.Polygon(cls, SolidColour(e.att, e.Color), ps);
    }
    void operator()(const TJwwEntSld4& e) {
        if (!Drawable({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4})) return;
        const Pt ps[] = {
            {e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}};
        c.Polygon(cls, SolidColour(e.att, e.Color), ps);
    }
    // "sc" fills a sector of its ellipse, "se" a segment; "so" and "sg"
    // the ring between their inner radius and the ellipse.
    template <class S>
    void Circular(const S& e, Fill fill, double inner) {
        if (!Drawable({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, inner}))
            return;
        c.Solid(cls, SolidColour(e.att, e.Color),
                {{e.cx, e.cy}, e.cr, e.he, e.ka, e.sa, e.da}, fill, inner);
    }
    void operator()(const TJwwEntSldC& e) {
        Circular(e, cls == "se" ? Fill::Segment : Fill::Sector, 0);
    }
    void operator()(const TJwwEntSldD& e) { Circular(e, Fill::Ring, e.ri); }
};

// The entities of g that can be drawn: the index's entries.
size_t Drawable(const TJGdata& g) {
    return std::min(static_cast<size_t>(std::max(g.EntN, 0)), g.EntNo.size());
}

// How far the drawing has come, for a listener: `before` entities drawn
// ahead of this container, `total` in all.
struct DrawingProgress {
    jwg::Progress* progress = nullptr;
    size_t before = 0;
    size_t total = 0;
    void Step(size_t i) const {
        if (progress)
            progress->Step("drawing", static_cast<int64_t>(before + i),
                           static_cast<int64_t>(total));
    }
};

// Every entity of g in the order of its index.
template <class Canvas>
void DrawAll(Canvas& canvas, const TJGdata& g,
             const DrawingProgress& told = {}) {
    const size_t n = Drawable(g);
    for (size_t i = 0; i < n; ++i) {
        told.Step(i);
        const TJwwEntNo& e = g.EntNo[i];
        jww::WithKind(e.yn, [&](const auto& kind) {
            const auto& array = g.*kind.array;
            if (e.no < 0 || e.no >= g.*kind.count ||
                static_cast<size_t>(e.no) >= array.size())
                return;
            Draw<Canvas>{canvas, g,
                         kind.name}(array[static_cast<size_t>(e.no)]);
        });
    }
}

}  // namespace

void WriteSvg(const TJGdata& selection, const TJGdata* answer,
              std::ostream& out, const SvgOptions& options) {
    Bounds bounds;
    DrawAll(bounds, selection);
    if (answer) DrawAll(bounds, *answer);
    if (bounds.Empty()) bounds.Add({0, 0});
    Pt lo = bounds.Lo();
    Pt hi = bounds.Hi();
    // A single point or a straight row still gets a picture of some size.
    const double extent = std::max(hi.x - lo.x, hi.y - lo.y);
    const double pad = extent > 1e-6 ? 0 : 1;
    lo = {lo.x - pad, lo.y - pad};
    hi = {hi.x + pad, hi.y + pad};
    const double scale = kPictureSize / std::max(hi.x - lo.x, hi.y - lo.y);
    // Texts too small at this scale grow to the minimum size, and the
    // picture grows around them, at the same scale.
    const double minText = options.textToScale ? 0 : kMinTextSize / scale;
    if (minText > bounds.LowestText()) {
        Bounds grown(minText);
        grown.Add(lo);
        grown.Add(hi);
        DrawAll(grown, selection);
        if (answer) DrawAll(grown, *answer);
        lo = grown.Lo();
        hi = grown.Hi();
    }
    const double width = (hi.x - lo.x) * scale + 2 * kMargin;
    const double height = (hi.y - lo.y) * scale + 2 * kMargin + kScaleBarRoom;

    std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    Num(head, width);
    head += "\" height=\"";
    Num(head, height);
    head += "\" viewBox=\"0 0 ";
    Num(head, width);
    head += ' ';
    Num(head, height);
    head +=
        "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        "<g font-family=\"sans-serif\" stroke-linecap=\"round\">\n"
        "<g class=\"selection\">\n";
    out.write(head.data(), static_cast<std::streamsize>(head.size()));

    Picture picture(out, lo, scale, height, minText);
    const size_t drawn = Drawable(selection);
    const size_t total = drawn + (answer ? Drawable(*answer) : 0);
    DrawAll(picture, selection, {options.progress, 0, total});
    picture.EndGroup();
    if (answer) {
        picture.BeginGroup("answer-layer");
        picture.SetAnswer(true);
        DrawAll(picture, *answer, {options.progress, drawn, total});
        picture.SetAnswer(false);
        picture.EndGroup();
    }
    picture.ScaleBar(width - 2 * kMargin);
    out << "</g>\n</svg>\n";
}

namespace {

std::string MinTextSizeText() {
    char buf[8];
    const auto res = std::to_chars(buf, buf + sizeof buf, kMinTextSize);
    return {buf, res.ptr};
}

}  // namespace

int CmdSvg(const JwgArgs& args) {
    std::u16string answerFile, out;
    SvgOptions options;
    const std::string minSize = MinTextSizeText();
    bool force = false;
    const jwg::Command cmd{
        "svg",
        "[options] FILE",
        "Draws the exchange file FILE as the host would show it, as an SVG\n"
        "picture: its entities in the host's colours, y up, with a scale "
        "bar.\nVertical texts (cv) are drawn in vertical writing. A text "
        "that the\ndrawing's scale makes smaller than " +
            minSize + " px is drawn " + minSize +
            " px high, grown\nabout its base point.\n",
        {
            {"--answer", "", "ANS",
             "draw the answer file ANS over it in a colour\nof its own (" +
                 Hex(kAnswerColour) +
                 ", a dark olive green,\nnone of the pen or SXF colours), "
                 "each point\nit places as one mark",
             jwg::FileName(answerFile)},
            {"--text-to-scale", "", "",
             "draw every text at its true size, however\nsmall",
             jwg::Flag(options.textToScale)},
            {"--output", "-o", "OUT.svg",
             "write the picture to OUT.svg, whole or not\nat all (default, "
             "and -: standard output);\n" +
                 std::string(jwg::kHowFilesAreWritten),
             jwg::FileName(out)},
            {"--force", "", "",
             "read FILE and ANS even when they are not\nexchange files (still "
             "said on standard\nerror), and write over a read-only OUT.svg",
             jwg::Flag(force)},
        },
        std::string(jwg::kExchangeFileRule) +
            "OUT.svg is never FILE or ANS (nor another name of either).\n"};
    std::u16string file;
    if (const auto exit = jwg::ParseOneFile(cmd, args, file)) return *exit;
    if (!out.empty()) {
        if (const auto exit =
                jwg::GuardTarget(cmd.name, out, force, {file, answerFile}))
            return *exit;
    }

    jwg::Progress progress(cmd.name);
    options.progress = &progress;
    TJGdata selection;
    TJGdata answer;
    for (const auto& [name, g] :
         {std::pair{&file, &selection}, std::pair{&answerFile, &answer}}) {
        if (name->empty()) continue;
        const auto bytes = jwg::ReadInput(cmd.name, *name);
        if (!bytes) return jwg::kFailed;
        if (const auto exit = jwg::GuardInput(cmd.name, *name, *bytes, force))
            return *exit;
        g->SetProgress(&progress);
        g->ReadTempBytes(*bytes);
    }
    const TJGdata* over = answerFile.empty() ? nullptr : &answer;
    if (out.empty() || out == u"-") {
        // Streamed: the picture is never held whole.
        WriteSvg(selection, over, std::cout, options);
        std::cout.flush();
        return std::cout ? jwg::kDone : jwg::StdoutFailed(cmd.name);
    }
    std::ostringstream picture;
    WriteSvg(selection, over, picture, options);
    const std::string bytes = picture.str();
    return jwg::WriteOutput(cmd.name, out, plat::WholeBytes(bytes));
}

void AppendXmlEscaped(std::string& out, std::string_view utf8) {
    for (const char ch : utf8) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
}
