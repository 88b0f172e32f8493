// The colour jwg svg draws an answer in, measured against every colour the
// host shows (pen colours 1-9, SXF colours 101-116, the black of every
// other number) and the white of the picture.
#include "jwg/Svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "JwwGaibu/JwwGaibu.h"

namespace {

struct Lab {
    double L, a, b;
};

// sRGB (packed r + g*256 + b*65536) to CIELAB under D65.
Lab ToLab(int32_t rgb) {
    const auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(rgb & 0xFF), g = linear((rgb >> 8) & 0xFF),
                 b = linear((rgb >> 16) & 0xFF);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The CIEDE2000 colour difference: about 2 is just noticeable, above 20
// two colours are told apart at a glance.
double DeltaE2000(Lab p, Lab q) {
    const auto rad = [](double deg) { return deg * std::numbers::pi / 180; };
    const auto deg = [](double r) { return r * 180 / std::numbers::pi; };
    const auto pow7 = [](double v) { return std::pow(v, 7); };
    const double cBar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    const double g =
        0.5 * (1 - std::sqrt(pow7(cBar) / (pow7(cBar) + pow7(25))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    const auto hue = [&](double b, double a) {
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dh = 0;
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dL = q.L - p.L, dC = c2 - c1;
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));
    const double lBar = (p.L + q.L) / 2, cpBar = (c1 + c2) / 2;
    double hBar = h1 + h2;
    if (c1 * c2 != 0) {
        hBar = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2
               : h1 + h2 < 360           ? (h1 + h2 + 360) / 2
                                         : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) +
                     0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) -
                     0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rc = 2 * std::sqrt(pow7(cpBar) / (pow7(cpBar) + pow7(25)));
    const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) /
                              std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sc = 1 + 0.045 * cpBar, sh = 1 + 0.015 * cpBar * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) +
                     std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

TEST(SvgColour, DeltaE2000MatchesPublishedPairs) {
    // Pairs of Sharma, Wu and Dalal's test data for CIEDE2000.
    struct Case {
        Lab p, q;
        double want;
    };
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
    };
    for (const Case& c : cases) EXPECT_NEAR(DeltaE2000(c.p, c.q), c.want, 1e-4);
}

TEST(SvgColour, AnswerStandsApartFromEveryHostColour) {
    const Lab answer = ToLab(kAnswerColour);
    EXPECT_GT(DeltaE2000(answer, ToLab(0xFFFFFF)), 25) << "the paper";
    // -1 to 400 covers every pen number, every SXF number the place
    // command takes (101-356) and the numbers shown as black.
    for (int32_t col = -1; col <= 400; ++col)
        EXPECT_GT(DeltaE2000(answer, ToLab(TJGdata::GetColorDisp(col))), 25)
            << "host colour " << col;
}

}  // namespace
