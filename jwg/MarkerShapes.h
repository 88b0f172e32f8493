// The seven point-marker shapes, in the order of their marker codes -1 to
// -7 (the dialog lists them as ＊ ○ ・ ＋ □ △ ×): each a name for the
// command line and the strokes that draw it within the unit circle, y up.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace jwgmark {

struct Point {
    double x, y;
};

// One stroke: a polyline through its points, closed when asked; or the
// unit circle (ring), or a filled dot.
struct Stroke {
    enum class Kind { Polyline, Polygon, Ring, Dot } kind;
    std::span<const Point> points;
};

struct Shape {
    std::string_view name;
    std::span<const Stroke> strokes;
};

inline constexpr Point kVertical[] = {{0, -1}, {0, 1}};
inline constexpr Point kHorizontal[] = {{-1, 0}, {1, 0}};
inline constexpr Point kRising30[] = {{-0.866, -0.5}, {0.866, 0.5}};
inline constexpr Point kFalling30[] = {{-0.866, 0.5}, {0.866, -0.5}};
inline constexpr Point kRising45[] = {{-0.707, -0.707}, {0.707, 0.707}};
inline constexpr Point kFalling45[] = {{-0.707, 0.707}, {0.707, -0.707}};
inline constexpr Point kSquare[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
inline constexpr Point kTriangle[] = {{0, 1}, {-0.866, -0.5}, {0.866, -0.5}};

using K = Stroke::Kind;
inline constexpr Stroke kAsterisk[] = {{K::Polyline, kVertical},
                                       {K::Polyline, kRising30},
                                       {K::Polyline, kFalling30}};
inline constexpr Stroke kCircle[] = {{K::Ring, {}}};
inline constexpr Stroke kDot[] = {{K::Dot, {}}};
inline constexpr Stroke kPlus[] = {{K::Polyline, kHorizontal},
                                   {K::Polyline, kVertical}};
inline constexpr Stroke kBox[] = {{K::Polygon, kSquare}};
inline constexpr Stroke kTri[] = {{K::Polygon, kTriangle}};
inline constexpr Stroke kCross[] = {{K::Polyline, kRising45},
                                    {K::Polyline, kFalling45}};

// By shape index 0-6, that is marker code -1 - index.
inline constexpr std::array<Shape, 7> kShapes = {{
    {"asterisk", kAsterisk},
    {"circle", kCircle},
    {"dot", kDot},
    {"plus", kPlus},
    {"square", kBox},
    {"triangle", kTri},
    {"cross", kCross},
}};

// The shape of a marker code, or nullptr for a code outside -1 to -7.
inline const Shape* ShapeOfCode(int32_t code) {
    if (code > -1 || code < -7) return nullptr;
    return &kShapes[static_cast<size_t>(-1 - code)];
}

}  // namespace jwgmark
