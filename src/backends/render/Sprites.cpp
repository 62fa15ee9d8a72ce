/*
 * Paints the icon and flag pictures in code at whatever height is asked for. A name is normalized
 * and looked up in an index over one static table, whose entry supplies the width-to-height ratio
 * and a drawing function. That function layers shapes on a Painter from back to front. Each shape
 * is a signed distance, negative inside, in units where the picture is 1 tall with y up, and the
 * Painter turns distance into antialiased coverage. Finish then converts the float canvas to
 * premultiplied 8-bit RGBA. The table and index are built on first use and kept, because the index
 * points into the table.
 */
#include "backends/render/Sprites.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace glacier {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// --- Signed distances in sprite units (the sprite is 1 unit tall, y up) -----------------------

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// These distances combine by plain arithmetic: min joins shapes, max intersects them, negating one
// cuts it out, and subtracting a constant grows it.
float Circle(Vec2 p, Vec2 c, float r) { return Len(p - c) - r; }
float Ring(Vec2 p, Vec2 c, float r, float halfWidth) { return std::fabs(Len(p - c) - r) - halfWidth; }
// Both radii must be non-zero, since the offset is divided by them.
float Ellipse(Vec2 p, Vec2 c, Vec2 r) {
    // Good enough for soft blobs: a scaled circle, corrected by the smaller radius.
    const Vec2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
    // The result falls short along the longer axis. With radii 0.38 and 0.07, a point 0.1 past the
    // long end gives (0.48 / 0.38 - 1) * 0.07, about 0.018, so soft edges spread further there
    // than across the short axis.
    return (Len(q) - 1.0f) * std::min(r.x, r.y);
}
// Takes opposite corners, with `lo` below and left of `hi`. The radius rounds the corners inward,
// so the box keeps its outer size; it should not exceed half of the shorter side.
float Box(Vec2 p, Vec2 lo, Vec2 hi, float radius = 0.0f) {
    const Vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    // Offset from the box shrunk by `radius`, folded into one quadrant by the absolute values.
    // Both parts are negative inside the shrunk box.
    const Vec2 q{std::fabs(p.x - c.x) - h.x + radius, std::fabs(p.y - c.y) - h.y + radius};
    const float outside = Len({std::max(q.x, 0.0f), std::max(q.y, 0.0f)});
    // One of the two terms is zero: the first inside the shrunk box, the second outside it. For a
    // unit box with radius 0.2, the point (1.1, 0.5) gives q = (0.3, -0.3), hence 0.3 + 0 - 0.2 =
    // 0.1; the centre gives 0 - 0.3 - 0.2 = -0.5.
    return outside + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// A line with round caps: each end reaches `halfWidth` past its end point.
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    // Position of the nearest point along the line, 0 at `a` and 1 at `b`. The lower bound on the
    // divisor keeps a zero-length segment from dividing by zero; it then acts as a circle around
    // `a`.
    const float h = std::clamp(Dot2(pa, ba) / std::max(Dot2(ba, ba), 1e-9f), 0.0f, 1.0f);
    return Len(pa - ba * h) - halfWidth;
}
// Handles concave outlines and either winding direction. The list must not be empty, and
// neighbouring points, the last and first included, must differ, because each edge's squared
// length is a divisor.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = Dot2(p - v[0], p - v[0]);
    float s = 1.0f;
    // `j` trails `i` by one and starts at the last vertex, so the closing edge is covered without
    // repeating the first point.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        // Vector from the nearest point of this edge to `p`. Squared lengths are compared here,
        // leaving a single square root for the end.
        const Vec2 b = w - e * std::clamp(Dot2(w, e) / Dot2(e, e), 0.0f, 1.0f);
        d = std::min(d, Dot2(b, b));
        // Tests whether a ray from `p` towards +x crosses the edge. The height test includes one
        // end and excludes the other, so a vertex shared by two edges is not counted twice. Each
        // crossing flips the sign, and an odd number leaves it negative, meaning inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Returns the outline for Polygon, alternating outer and inner radius. Five points give ten
// vertices 36 degrees apart, the first straight up; `turn` is in radians, counterclockwise.
std::vector<Vec2> Star(Vec2 c, float outer, float inner, int points, float turn = 0.0f) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = kPi * 0.5f + turn + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

// --- Stroke font: capital letters, digits and a few marks as polylines on a 4 x 6 grid --------

const char* GlyphStrokes(char ch) {
    // Each string lists "x,y" points separated by spaces, with y up; a semicolon lifts the pen and
    // starts another stroke. Glyph parses this directly, so a new entry must keep a single comma,
    // without a space before it, between the two numbers.
    switch (ch) {
        case 'A': return "0,0 2,6 4,0;0.7,2 3.3,2";
        case 'B': return "0,0 0,6 3,6 4,5 4,4 3,3 0,3;3,3 4,2 4,1 3,0 0,0";
        case 'C': return "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1";
        case 'D': return "0,0 0,6 2.5,6 4,4.5 4,1.5 2.5,0 0,0";
        case 'E': return "4,6 0,6 0,0 4,0;0,3 3,3";
        case 'F': return "4,6 0,6 0,0;0,3 3,3";
        case 'G': return "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,3 2.2,3";
        case 'H': return "0,0 0,6;4,0 4,6;0,3 4,3";
        case 'I': return "1,6 3,6;2,6 2,0;1,0 3,0";
        case 'J': return "4,6 4,1 3,0 1,0 0,1";
        case 'K': return "0,0 0,6;4,6 0,2.5;1.3,3.6 4,0";
        case 'L': return "0,6 0,0 4,0";
        case 'M': return "0,0 0,6 2,3 4,6 4,0";
        case 'N': return "0,0 0,6 4,0 4,6";
        case 'O': case '0': return "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0";
        case 'P': return "0,0 0,6 3,6 4,5 4,4 3,3 0,3";
        case 'Q': return "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0;2.5,1.5 4,0";
        case 'R': return "0,0 0,6 3,6 4,5 4,4 3,3 0,3;2,3 4,0";
        case 'S': return "4,5 3,6 1,6 0,5 0,4 1,3 3,3 4,2 4,1 3,0 1,0 0,1";
        case 'T': return "0,6 4,6;2,6 2,0";
        case 'U': return "0,6 0,1 1,0 3,0 4,1 4,6";
        case 'V': return "0,6 2,0 4,6";
        case 'W': return "0,6 1,0 2,4 3,0 4,6";
        case 'X': return "0,0 4,6;0,6 4,0";
        case 'Y': return "0,6 2,3 4,6;2,3 2,0";
        case 'Z': return "0,6 4,6 0,0 4,0";
        case '1': return "1,5 2,6 2,0;1,0 3,0";
        case '2': return "0,5 1,6 3,6 4,5 4,4 0,0 4,0";
        case '3': return "0,5 1,6 3,6 4,5 4,4 3,3 1.5,3;3,3 4,2 4,1 3,0 1,0 0,1";
        case '4': return "3,0 3,6 0,2 4,2";
        case '5': return "4,6 0,6 0,3.5 3,3.5 4,2.5 4,1 3,0 0,0";
        case '6': return "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,2 3,3 0,3";
        case '7': return "0,6 4,6 1.5,0";
        case '8': return "1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3 1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3";
        case '9': return "4,3 1,3 0,4 0,5 1,6 3,6 4,5 4,1 3,0 1,0 0,1";
        case '?': return "0,5 1,6 3,6 4,5 4,4 2,2.6 2,1.6;2,0.4 2,0";
        case '*': return "0.5,0.5 3.5,4.5;0.5,4.5 3.5,0.5";  // the multiplication sign
        default: return "";
    }
}

// Distance to a glyph placed with its 4 x 6 grid scaled by `cell` from `origin` (bottom left).
float Glyph(Vec2 p, char ch, Vec2 origin, float cell, float halfWidth) {
    // The huge start value means that a glyph with no points lies far from every pixel and paints
    // nothing. Note that `cell` scales the positions but not `halfWidth`, which is in sprite
    // units.
    float d = 1e9f;
    const char* s = GlyphStrokes(ch);
    Vec2 prev{};
    bool havePrev = false;
    while (*s) {
        // Forgetting the previous point stops the next stroke from being joined to the end of this
        // one.
        if (*s == ';') {
            havePrev = false;
            ++s;
            continue;
        }
        if (*s == ' ') {
            ++s;
            continue;
        }
        char* end = nullptr;
        const float x = std::strtof(s, &end);
        // strtof leaves `end` at the comma, so one more character is stepped over before the
        // second number is read.
        s = end + 1;  // skip ','
        const float y = std::strtof(s, &end);
        s = end;
        const Vec2 pt{origin.x + x * cell, origin.y + y * cell};
        // The first point of a stroke counts as a dot. Later points add segments whose round cap
        // covers that dot, so joints and ends come out rounded.
        if (havePrev) d = std::min(d, Segment(p, prev, pt, halfWidth));
        else d = std::min(d, Circle(p, pt, halfWidth));
        prev = pt;
        havePrev = true;
    }
    return d;
}

// --- Painter: composites shapes given by distance functions, antialiased --------------------

class Painter {
public:
    // The canvas starts fully transparent with four floats per pixel. Casting the width first
    // makes the whole size calculation run in size_t rather than int.
    Painter(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}
    float aspect() const { return static_cast<float>(w_) / static_cast<float>(h_); }

    /// Paints colour `c` over every pixel inside `sdf` (negative inside), with a soft edge of
    /// `soft` units added to the one-pixel antialiasing.
    void Fill(const std::function<float(Vec2)>& sdf, Color c, float soft = 0.0f) {
        // Both axes are scaled by the height, so units stay square and x runs from 0 to aspect(),
        // for instance to 1.5 on a 3:2 picture.
        const float unitsPerPixel = 1.0f / static_cast<float>(h_);
        const float edge = unitsPerPixel + soft;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Samples the pixel's centre and flips y, since row 0 is the top of the bitmap. At
                // 100 pixels tall, row 0 maps to y = 0.995 and row 99 to 0.005.
                const Vec2 p{(static_cast<float>(x) + 0.5f) * unitsPerPixel, 1.0f - (static_cast<float>(y) + 0.5f) * unitsPerPixel};
                const float d = sdf(p);
                // A cheap early exit: coverage already reaches zero at half this distance.
                if (d > edge) continue;
                // Coverage falls from 1 to 0 across a band `edge` wide centred on the outline. At
                // height 100 with soft 0.02, edge is 0.03: full at d = -0.015, half at 0, none
                // from 0.015 on. A soft edge therefore eats into the shape as much as it spreads
                // outside it.
                const float cover = std::clamp(0.5f - d / edge, 0.0f, 1.0f) * c.a;
                if (cover <= 0.0f) continue;
                float* o = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
                // Source-over blending with the new colour multiplied by its coverage, which keeps
                // the canvas premultiplied. Later fills cover earlier ones, so the order of calls
                // in the drawing functions is the stacking order.
                o[0] = c.r * cover + o[0] * (1.0f - cover);
                o[1] = c.g * cover + o[1] * (1.0f - cover);
                o[2] = c.b * cover + o[2] * (1.0f - cover);
                o[3] = cover + o[3] * (1.0f - cover);
            }
    }
    /// Fills and outlines: the outline `outline` units wide in `edgeColor`, then the fill.
    void FillOutlined(const std::function<float(Vec2)>& sdf, Color fill, Color edgeColor, float outline) {
        // Subtracting `outline` grows the shape outward. The grown copy goes down first and the
        // fill covers its middle, leaving the edge colour as a band around the original shape. The
        // band needs room inside the picture, and a translucent fill would let it show through.
        Fill([&](Vec2 p) { return sdf(p) - outline; }, edgeColor);
        Fill(sdf, fill);
    }
    // Leaves the canvas untouched and returns a new bitmap, top row first, still premultiplied.
    Bitmap Finish() const {
        Bitmap b;
        b.width = w_;
        b.height = h_;
        b.rgba.resize(px_.size());
        // Rounds to the nearest step after clamping; 0.999 becomes 255, where plain truncation
        // would give 254.
        for (size_t i = 0; i < px_.size(); ++i)
            b.rgba[i] = static_cast<uint8_t>(std::lround(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f));
        return b;
    }

private:
    int w_, h_;
    std::vector<float> px_;  // premultiplied
};

// Reads `hex` as 0xRRGGBB. The colour stays straight, not premultiplied, because Fill multiplies
// by coverage itself.
Color Rgb(int hex, float a = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, a};
}
const Color kWhite = Rgb(0xffffff);
const Color kInk = Rgb(0x1d2b4a);  // dark outline used by every icon

// --- The icons ------------------------------------------------------------------------------

void DrawCoin(Painter& p) {
    // The smaller disc leaves a darker rim 0.07 units wide, from radius 0.40 to 0.47. The
    // highlight goes last so that nothing hides it.
    p.Fill([](Vec2 q) { return Circle(q, {0.5f, 0.5f}, 0.47f); }, Rgb(0xb97a0e));
    p.Fill([](Vec2 q) { return Circle(q, {0.5f, 0.5f}, 0.40f); }, Rgb(0xffc933));
    p.Fill([](Vec2 q) { return Ring(q, {0.5f, 0.5f}, 0.31f, 0.025f); }, Rgb(0xe09a1a));
    p.Fill([](Vec2 q) { return Box(q, {0.455f, 0.3f}, {0.545f, 0.7f}, 0.04f); }, Rgb(0xe09a1a));
    p.Fill([](Vec2 q) { return Ellipse(q, {0.36f, 0.68f}, {0.09f, 0.05f}); }, Rgb(0xfff3c4, 0.8f), 0.02f);
}

void DrawKey(Painter& p) {
    // Bow, shaft and teeth are merged into one distance before painting, so a single outline runs
    // around the whole key instead of crossing its joints.
    auto key = [](Vec2 q) {
        float d = Ring(q, {0.27f, 0.5f}, 0.15f, 0.065f);
        d = std::min(d, Box(q, {0.38f, 0.45f}, {0.92f, 0.55f}, 0.03f));
        d = std::min(d, Box(q, {0.70f, 0.28f}, {0.78f, 0.5f}, 0.02f));
        d = std::min(d, Box(q, {0.83f, 0.32f}, {0.91f, 0.5f}, 0.02f));
        return d;
    };
    p.FillOutlined(key, Rgb(0x3ee6ff), Rgb(0x0b6f8a), 0.035f);
    p.Fill([](Vec2 q) { return Ellipse(q, {0.22f, 0.6f}, {0.05f, 0.03f}); }, Rgb(0xe6fdff, 0.9f), 0.01f);
}

void DrawHoverboard(Painter& p) {
    // The glow is painted first because the board has to sit on top of it.
    p.Fill([](Vec2 q) { return Ellipse(q, {0.5f, 0.3f}, {0.38f, 0.07f}); }, Rgb(0x5ff3ff, 0.55f), 0.06f);
    auto board = [](Vec2 q) { return Segment(q, {0.14f, 0.42f}, {0.86f, 0.58f}, 0.12f); };
    p.FillOutlined(board, Rgb(0xff6a2b), kInk, 0.03f);
    p.Fill([](Vec2 q) { return Segment(q, {0.2f, 0.45f}, {0.8f, 0.58f}, 0.025f); }, Rgb(0xffd23f));
}

void DrawMagnet(Painter& p) {
    auto shoe = [](Vec2 q) {
        float arc = Ring(q, {0.5f, 0.55f}, 0.25f, 0.1f);
        // Intersecting with the half-plane y >= 0.55 keeps the top of the ring. The ring covers
        // radii 0.15 to 0.35 around x = 0.5, so its cut ends span x 0.15 to 0.35 and 0.65 to 0.85,
        // exactly the width of the legs. The legs rise to 0.56, slightly past the cut, which hides
        // the seam.
        arc = std::max(arc, 0.55f - q.y);  // upper half only
        float legs = std::min(Box(q, {0.15f, 0.18f}, {0.35f, 0.56f}), Box(q, {0.65f, 0.18f}, {0.85f, 0.56f}));
        return std::min(arc, legs);
    };
    p.FillOutlined(shoe, Rgb(0xe8283c), kInk, 0.03f);
    p.Fill([](Vec2 q) { return std::min(Box(q, {0.15f, 0.18f}, {0.35f, 0.3f}), Box(q, {0.65f, 0.18f}, {0.85f, 0.3f})); },
           Rgb(0xdfe6ee));
}

void DrawSneaker(Painter& p) {
    const std::vector<Vec2> upper = {{0.1f, 0.3f}, {0.12f, 0.66f}, {0.38f, 0.74f}, {0.5f, 0.52f}, {0.86f, 0.44f}, {0.92f, 0.3f}};
    // Fill finishes calling the function before it returns and keeps no copy, so capturing the
    // local outline by reference is enough. The sole, painted next, reaches up to 0.31 and covers
    // the bottom edge at 0.3.
    p.FillOutlined([&](Vec2 q) { return Polygon(q, upper); }, Rgb(0x33d16a), kInk, 0.03f);
    p.FillOutlined([](Vec2 q) { return Box(q, {0.08f, 0.18f}, {0.94f, 0.31f}, 0.05f); }, kWhite, kInk, 0.03f);
    for (float x : {0.42f, 0.52f, 0.62f})
        p.Fill([x](Vec2 q) { return Segment(q, {x - 0.03f, 0.5f}, {x + 0.04f, 0.58f}, 0.018f); }, kWhite);
    // Little wings: these are the power shoes.
    for (float y : {0.56f, 0.66f})
        p.Fill([y](Vec2 q) { return Segment(q, {0.02f, y - 0.06f}, {0.12f, y}, 0.02f); }, Rgb(0xfff59d));
}

void DrawJetpack(Painter& p) {
    auto flame = [](float x) {
        return std::vector<Vec2>{{x - 0.09f, 0.28f}, {x + 0.09f, 0.28f}, {x, 0.04f}};
    };
    // Flames come before the tanks, whose lower edge at 0.28 and its outline then cover the flat
    // tops of the flames.
    for (float x : {0.33f, 0.67f}) {
        const auto f = flame(x);
        p.Fill([&](Vec2 q) { return Polygon(q, f); }, Rgb(0xff8a1f), 0.02f);
        p.Fill([x](Vec2 q) { return Ellipse(q, {x, 0.24f}, {0.05f, 0.08f}); }, Rgb(0xfff176));
    }
    auto tanks = [](Vec2 q) {
        return std::min(Box(q, {0.2f, 0.28f}, {0.46f, 0.86f}, 0.12f), Box(q, {0.54f, 0.28f}, {0.8f, 0.86f}, 0.12f));
    };
    p.FillOutlined(tanks, Rgb(0xc9d3de), kInk, 0.03f);
    p.Fill([](Vec2 q) { return std::min(Box(q, {0.2f, 0.5f}, {0.46f, 0.6f}), Box(q, {0.54f, 0.5f}, {0.8f, 0.6f})); },
           Rgb(0xe8283c));
}

void DrawMultiplier(Painter& p) {
    p.FillOutlined([](Vec2 q) { return Circle(q, {0.5f, 0.5f}, 0.42f); }, Rgb(0x9b4dff), kInk, 0.035f);
    p.Fill([](Vec2 q) {
        // With a cell of 0.075 each glyph grid is 0.3 wide and 0.45 tall, so the sign and the
        // digit sit side by side within the disc.
        return std::min(Glyph(q, '*', {0.16f, 0.3f}, 0.075f, 0.04f), Glyph(q, '2', {0.52f, 0.27f}, 0.075f, 0.045f));
    }, kWhite);
}

void DrawHoverbike(Painter& p) {
    for (float x : {0.27f, 0.73f})
        p.Fill([x](Vec2 q) { return Ellipse(q, {x, 0.26f}, {0.14f, 0.05f}); }, Rgb(0x5ff3ff, 0.7f), 0.05f);
    const std::vector<Vec2> body = {{0.06f, 0.46f}, {0.26f, 0.62f}, {0.72f, 0.62f}, {0.94f, 0.5f}, {0.82f, 0.34f}, {0.14f, 0.34f}};
    p.FillOutlined([&](Vec2 q) { return Polygon(q, body); }, Rgb(0x2f6bff), kInk, 0.03f);
    p.Fill([](Vec2 q) { return Box(q, {0.3f, 0.6f}, {0.56f, 0.68f}, 0.04f); }, Rgb(0x1d2b4a));
    p.Fill([](Vec2 q) { return Segment(q, {0.7f, 0.62f}, {0.78f, 0.8f}, 0.03f); }, Rgb(0x1d2b4a));
    p.Fill([](Vec2 q) { return Segment(q, {0.2f, 0.47f}, {0.8f, 0.47f}, 0.025f); }, Rgb(0x9fd0ff));
}

void DrawHeadStart(Painter& p) {
    // The fins go under the body, which hides their middle part and leaves the two sides sticking
    // out.
    const std::vector<Vec2> fins = {{0.28f, 0.2f}, {0.72f, 0.2f}, {0.62f, 0.42f}, {0.38f, 0.42f}};
    p.FillOutlined([&](Vec2 q) { return Polygon(q, fins); }, Rgb(0xe8283c), kInk, 0.03f);
    const std::vector<Vec2> body = {{0.5f, 0.94f}, {0.64f, 0.7f}, {0.62f, 0.26f}, {0.38f, 0.26f}, {0.36f, 0.7f}};
    p.FillOutlined([&](Vec2 q) { return Polygon(q, body); }, Rgb(0xf4f7fb), kInk, 0.03f);
    p.Fill([](Vec2 q) { return Circle(q, {0.5f, 0.6f}, 0.07f); }, Rgb(0x3ee6ff));
    const std::vector<Vec2> flame = {{0.4f, 0.24f}, {0.6f, 0.24f}, {0.5f, 0.02f}};
    p.Fill([&](Vec2 q) { return Polygon(q, flame); }, Rgb(0xff9b26), 0.02f);
}

void DrawScoreBooster(Painter& p) {
    p.FillOutlined([](Vec2 q) { return Circle(q, {0.5f, 0.5f}, 0.42f); }, Rgb(0x22b35e), kInk, 0.035f);
    const std::vector<Vec2> arrow = {{0.5f, 0.82f}, {0.76f, 0.52f}, {0.6f, 0.52f}, {0.6f, 0.2f}, {0.4f, 0.2f}, {0.4f, 0.52f}, {0.24f, 0.52f}};
    p.Fill([&](Vec2 q) { return Polygon(q, arrow); }, kWhite);
    // Painted last, so the star overlaps the disc's upper right edge with its own outline.
    const auto star = Star({0.78f, 0.78f}, 0.16f, 0.07f, 5);
    p.FillOutlined([&](Vec2 q) { return Polygon(q, star); }, Rgb(0xffd23f), kInk, 0.02f);
}

void DrawMysteryBox(Painter& p) {
    p.FillOutlined([](Vec2 q) { return Box(q, {0.14f, 0.1f}, {0.86f, 0.66f}, 0.04f); }, Rgb(0x7a3fd1), kInk, 0.03f);
    p.FillOutlined([](Vec2 q) { return Box(q, {0.08f, 0.6f}, {0.92f, 0.8f}, 0.04f); }, Rgb(0x9b63ef), kInk, 0.03f);
    p.Fill([](Vec2 q) { return Box(q, {0.45f, 0.1f}, {0.55f, 0.8f}); }, Rgb(0xffd23f));
    p.Fill([](Vec2 q) { return std::min(Ring(q, {0.4f, 0.88f}, 0.07f, 0.025f), Ring(q, {0.6f, 0.88f}, 0.07f, 0.025f)); },
           Rgb(0xffd23f));
    // The mark's grid spans x 0.2 to 0.42, which places it left of the ribbon running from 0.45 to
    // 0.55.
    p.FillOutlined([](Vec2 q) { return Glyph(q, '?', {0.2f, 0.2f}, 0.055f, 0.035f); }, kWhite, kInk, 0.015f);
}

void DrawChest(Painter& p) {
    p.FillOutlined([](Vec2 q) { return Box(q, {0.1f, 0.14f}, {0.9f, 0.56f}, 0.03f); }, Rgb(0x9a5b2a), kInk, 0.03f);
    p.FillOutlined([](Vec2 q) { return std::max(Box(q, {0.1f, 0.5f}, {0.9f, 0.86f}, 0.18f), 0.5f - q.y); },
                   Rgb(0xb8733a), kInk, 0.03f);
    p.Fill([](Vec2 q) { return std::min(Box(q, {0.22f, 0.14f}, {0.3f, 0.84f}), Box(q, {0.7f, 0.14f}, {0.78f, 0.84f})); },
           Rgb(0xffc933));
    // The lock plate spans y 0.42 to 0.6 across the lid's lower edge at 0.5, so it must follow
    // both halves.
    p.FillOutlined([](Vec2 q) { return Box(q, {0.43f, 0.42f}, {0.57f, 0.6f}, 0.03f); }, Rgb(0xffc933), kInk, 0.02f);
}

void DrawLetterTile(Painter& p, char letter) {
    // A translucent, blurred box slightly larger than the tile leaves a glow around it.
    p.Fill([](Vec2 q) { return Box(q, {0.08f, 0.08f}, {0.92f, 0.92f}, 0.16f); }, Rgb(0xffb300, 0.45f), 0.06f);
    p.FillOutlined([](Vec2 q) { return Box(q, {0.14f, 0.14f}, {0.86f, 0.86f}, 0.12f); }, Rgb(0xffcf33), Rgb(0xb36b00), 0.03f);
    // A zero letter leaves the tile blank, as the plain "letter" sprite does. The 4 x 6 grid at
    // cell 0.1 covers x 0.3 to 0.7 and y 0.23 to 0.83, inside the tile's 0.14 to 0.86.
    if (letter) p.Fill([letter](Vec2 q) { return Glyph(q, letter, {0.3f, 0.23f}, 0.1f, 0.05f); }, kWhite);
}

// The day's mission tokens, drawn as their models look on the track.
void DrawIceCrystal(Painter& p) {
    const std::vector<Vec2> gem = {{0.5f, 0.96f}, {0.78f, 0.56f}, {0.5f, 0.04f}, {0.22f, 0.56f}};
    p.Fill([](Vec2 q) { return Circle(q, {0.5f, 0.5f}, 0.36f); }, Rgb(0x40f2ff, 0.35f), 0.12f);
    p.FillOutlined([&](Vec2 q) { return Polygon(q, gem); }, Rgb(0x40f2ff), Rgb(0x0b6f8a), 0.03f);
    // Shares the gem's upper right edge and ends at the centre, so that one face looks lit.
    const std::vector<Vec2> facet = {{0.5f, 0.96f}, {0.78f, 0.56f}, {0.5f, 0.5f}};
    p.Fill([&](Vec2 q) { return Polygon(q, facet); }, Rgb(0xb8fbff));
    p.Fill([](Vec2 q) { return Circle(q, {0.5f, 0.5f}, 0.1f); }, kWhite, 0.03f);
}

void DrawSnowflake(Painter& p) {
    auto flake = [](Vec2 q) {
        float d = 1e9f;
        // Three bars through the centre, 60 degrees apart and starting upright, make the six arms.
        for (int i = 0; i < 3; ++i) {
            const float a = kPi / 3.0f * static_cast<float>(i) + kPi * 0.5f;
            const Vec2 u{std::cos(a) * 0.42f, std::sin(a) * 0.42f};
            d = std::min(d, Segment(q, Vec2{0.5f, 0.5f} - u, Vec2{0.5f, 0.5f} + u, 0.045f));
            for (float s : {-1.0f, 1.0f}) {
                // Two small twigs near each tip.
                const Vec2 tip = Vec2{0.5f, 0.5f} + u * (0.62f * s);
                // The twigs must lean outward at both ends of a bar, so the direction is turned by
                // half a circle on the negative side. They start 0.62 * 0.42, about 0.26, from the
                // centre and spread 0.7 radians to either side.
                const float b = a + (s > 0 ? 0.0f : kPi);
                for (float t : {-0.7f, 0.7f})
                    d = std::min(d, Segment(q, tip, tip + Vec2{std::cos(b + t), std::sin(b + t)} * 0.13f, 0.03f));
            }
        }
        return d;
    };
    p.FillOutlined(flake, kWhite, Rgb(0x2f6bff), 0.03f);
    p.Fill([](Vec2 q) { return Circle(q, {0.5f, 0.5f}, 0.09f); }, Rgb(0x4d8cff));
}

void DrawRedGem(Painter& p) {
    p.Fill([](Vec2 q) { return Ring(q, {0.5f, 0.46f}, 0.36f, 0.05f); }, Rgb(0xffb61e));
    const std::vector<Vec2> gem = {{0.3f, 0.7f}, {0.7f, 0.7f}, {0.84f, 0.52f}, {0.5f, 0.12f}, {0.16f, 0.52f}};
    p.FillOutlined([&](Vec2 q) { return Polygon(q, gem); }, Rgb(0xf2264d), Rgb(0x6e0a1f), 0.03f);
    // Reuses the gem's upper four corners, so the lighter part ends at its widest line, y = 0.52.
    const std::vector<Vec2> crown = {{0.3f, 0.7f}, {0.7f, 0.7f}, {0.84f, 0.52f}, {0.16f, 0.52f}};
    p.Fill([&](Vec2 q) { return Polygon(q, crown); }, Rgb(0xff6f8a));
    p.Fill([](Vec2 q) { return Ellipse(q, {0.38f, 0.61f}, {0.07f, 0.035f}); }, Rgb(0xffe3ea, 0.9f), 0.01f);
}

void DrawPineCone(Painter& p) {
    // Three tapering tiers with a short trunk, as the green token's stacked cylinders.
    p.Fill([](Vec2 q) { return Box(q, {0.44f, 0.06f}, {0.56f, 0.24f}, 0.02f); }, Rgb(0x8a5a2b));
    for (int i = 0; i < 3; ++i) {
        // The tiers start at 0.2, 0.42 and 0.64 with half-widths 0.38, 0.29 and 0.2. Each is 0.34
        // tall, so the next one up overlaps its tip by 0.12 and is painted over it.
        const float y0 = 0.2f + 0.22f * static_cast<float>(i), w = 0.38f - 0.09f * static_cast<float>(i);
        const std::vector<Vec2> tier = {{0.5f - w, y0}, {0.5f + w, y0}, {0.5f, y0 + 0.34f}};
        p.FillOutlined([tier](Vec2 q) { return Polygon(q, tier); }, Rgb(0x3fd866), Rgb(0x14502a), 0.03f);
    }
}

void DrawArrow(Painter& p) {
    const std::vector<Vec2> a = {{0.06f, 0.5f}, {0.5f, 0.9f}, {0.5f, 0.66f}, {0.94f, 0.66f}, {0.94f, 0.34f}, {0.5f, 0.34f}, {0.5f, 0.1f}};
    p.FillOutlined([&](Vec2 q) { return Polygon(q, a); }, kWhite, kInk, 0.03f);
}

void DrawLock(Painter& p) {
    // The shackle is the ring cut off below y = 0.55. The body reaches 0.58 and is painted
    // afterwards, hiding the cut ends.
    p.Fill([](Vec2 q) { return std::max(Ring(q, {0.5f, 0.58f}, 0.2f, 0.06f), 0.55f - q.y); }, Rgb(0xb9c3cf));
    p.FillOutlined([](Vec2 q) { return Box(q, {0.2f, 0.1f}, {0.8f, 0.58f}, 0.06f); }, Rgb(0xffc933), kInk, 0.03f);
    p.Fill([](Vec2 q) { return std::min(Circle(q, {0.5f, 0.38f}, 0.07f), Box(q, {0.47f, 0.2f}, {0.53f, 0.38f})); }, kInk);
}

void DrawGear(Painter& p) {
    auto gear = [](Vec2 q) {
        const Vec2 d = q - Vec2{0.5f, 0.5f};
        const float a = std::atan2(d.y, d.x);
        // The outer radius changes with the angle. The cosine makes eight teeth per turn, and
        // scaling by 3 before clamping flattens it into plateaus at 0.42 and 0.30 with short
        // slopes between them.
        const float teeth = 0.36f + 0.06f * std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f);
        // The negated circle cuts a hole of radius 0.13 through the middle; being part of the
        // distance, the hole gets an outline as well.
        return std::max(Len(d) - teeth, -(Len(d) - 0.13f));
    };
    p.FillOutlined(gear, Rgb(0xdfe6ee), kInk, 0.03f);
}

void DrawAvatar(Painter& p) {
    p.Fill([](Vec2 q) { return Circle(q, {0.5f, 0.5f}, 0.48f); }, Rgb(0x8fa6c4));
    p.Fill([](Vec2 q) {
        const float head = Circle(q, {0.5f, 0.6f}, 0.17f);
        // Shoulders are intersected with the background disc, because the ellipse reaches down to
        // y = -0.12 and would otherwise spill past the disc's edge.
        const float body = std::max(Ellipse(q, {0.5f, 0.14f}, {0.32f, 0.26f}), Circle(q, {0.5f, 0.5f}, 0.48f));
        return std::min(head, body);
    }, Rgb(0xeef3fa));
}

void DrawTrophy(Painter& p) {
    auto cup = [](Vec2 q) {
        // The bowl is an ellipse sliced flat at y = 0.86; uncut it would rise to 1.06, beyond the
        // picture. Handles, stem and base are then joined to it under one outline.
        float d = std::max(Ellipse(q, {0.5f, 0.72f}, {0.26f, 0.34f}), q.y - 0.86f);
        d = std::min(d, Ring(q, {0.26f, 0.66f}, 0.1f, 0.03f));
        d = std::min(d, Ring(q, {0.74f, 0.66f}, 0.1f, 0.03f));
        d = std::min(d, Box(q, {0.45f, 0.24f}, {0.55f, 0.42f}));
        d = std::min(d, Box(q, {0.3f, 0.1f}, {0.7f, 0.24f}, 0.03f));
        return d;
    };
    p.FillOutlined(cup, Rgb(0xffc933), kInk, 0.03f);
}

// Flags of the game's languages, 3:2 (the painter's x runs to 1.5).
void DrawFlag(Painter& p, std::string_view code) {
    // Must agree with the aspect of 1.5 given to the flag entries in Defs(), or the right side
    // would be cropped or left empty.
    const float w = 1.5f;
    // Takes both x limits and then both y limits, unlike Box, which takes corner points.
    auto band = [&](float x0, float x1, float y0, float y1, Color c) {
        p.Fill([=](Vec2 q) { return Box(q, {x0, y0}, {x1, y1}); }, c);
    };
    // The inner radius of 0.4 times the outer one sets how pointed the star is.
    auto star = [&](Vec2 c, float r, Color col, float turn = 0.0f) {
        const auto s = Star(c, r, r * 0.4f, 5, turn);
        p.Fill([s](Vec2 q) { return Polygon(q, s); }, col);
    };
    const Color red = Rgb(0xd52b1e), blue = Rgb(0x0039a6), white = kWhite, yellow = Rgb(0xffcd00);
    // Codes are compared exactly, in upper case. A code without a branch paints nothing and leaves
    // the picture transparent.
    if (code == "EN") {
        band(0, w, 0, 1, Rgb(0x012169));
        // Order matters here: white diagonals, narrower red ones on top, then the white cross and
        // the red one inside it. The red diagonals leave 0.065 of white on either side, and the
        // red cross leaves 0.05.
        p.Fill([=](Vec2 q) { return std::min(Segment(q, {0, 0}, {w, 1}, 0.1f), Segment(q, {0, 1}, {w, 0}, 0.1f)); }, white);
        p.Fill([=](Vec2 q) { return std::min(Segment(q, {0, 0}, {w, 1}, 0.035f), Segment(q, {0, 1}, {w, 0}, 0.035f)); }, Rgb(0xc8102e));
        band(0, w, 0.36f, 0.64f, white);
        band(0.61f, 0.89f, 0, 1, white);
        band(0, w, 0.41f, 0.59f, Rgb(0xc8102e));
        band(0.66f, 0.84f, 0, 1, Rgb(0xc8102e));
    } else if (code == "RU") {
        // Because y points up, the band from 0.667 to 1 is the top stripe.
        band(0, w, 0.667f, 1, white);
        band(0, w, 0.333f, 0.667f, blue);
        band(0, w, 0, 0.333f, red);
    } else if (code == "FR") {
        band(0, 0.5f, 0, 1, Rgb(0x002395));
        band(0.5f, 1.0f, 0, 1, white);
        band(1.0f, w, 0, 1, Rgb(0xed2939));
    } else if (code == "DE") {
        band(0, w, 0.667f, 1, Rgb(0x000000));
        band(0, w, 0.333f, 0.667f, Rgb(0xdd0000));
        band(0, w, 0, 0.333f, yellow);
    } else if (code == "ES") {
        band(0, w, 0, 1, Rgb(0xaa151b));
        band(0, w, 0.25f, 0.75f, Rgb(0xf1bf00));
    } else if (code == "PT") {
        band(0, 0.6f, 0, 1, Rgb(0x006600));
        band(0.6f, w, 0, 1, Rgb(0xff0000));
        p.Fill([](Vec2 q) { return Ring(q, {0.6f, 0.5f}, 0.17f, 0.035f); }, yellow);
    } else if (code == "SA") {
        band(0, w, 0, 1, Rgb(0x006c35));
        p.Fill([](Vec2 q) { return Box(q, {0.35f, 0.5f}, {1.15f, 0.66f}, 0.05f); }, white);
        p.Fill([](Vec2 q) { return Segment(q, {0.35f, 0.33f}, {1.1f, 0.33f}, 0.025f); }, white);
    } else if (code == "JP") {
        band(0, w, 0, 1, white);
        p.Fill([](Vec2 q) { return Circle(q, {0.75f, 0.5f}, 0.3f); }, Rgb(0xbc002d));
    } else if (code == "KR") {
        band(0, w, 0, 1, white);
        // Two halves of the same disc, split at y = 0.5 by intersecting with opposite half-planes.
        p.Fill([](Vec2 q) { return std::max(Circle(q, {0.75f, 0.5f}, 0.25f), 0.5f - q.y); }, Rgb(0xcd2e3a));
        p.Fill([](Vec2 q) { return std::max(Circle(q, {0.75f, 0.5f}, 0.25f), q.y - 0.5f); }, Rgb(0x0047a0));
        for (Vec2 c : {Vec2{0.3f, 0.78f}, Vec2{1.2f, 0.78f}, Vec2{0.3f, 0.22f}, Vec2{1.2f, 0.22f}})
            p.Fill([c](Vec2 q) {
                // True for the upper left and lower right groups, whose bars slope down to the
                // right; the other two groups slope up.
                const bool leftUp = (c.x < 0.75f) == (c.y > 0.5f);
                const Vec2 dir = leftUp ? Vec2{0.12f, -0.08f} : Vec2{0.12f, 0.08f};
                float d = 1e9f;
                for (int i = -1; i <= 1; ++i) {
                    // Steps the three bars by (0.04, 0.05), with x mirrored for the other slope.
                    // This is almost at right angles to `dir`, so they stack as parallel strokes.
                    const Vec2 o{c.x + static_cast<float>(i) * 0.05f * (leftUp ? 1.0f : -1.0f) * 0.8f,
                                 c.y + static_cast<float>(i) * 0.05f};
                    d = std::min(d, Segment(q, o - dir * 0.5f, o + dir * 0.5f, 0.014f));
                }
                return d;
            }, Rgb(0x000000));
    } else if (code == "CN") {
        band(0, w, 0, 1, Rgb(0xde2910));
        star({0.27f, 0.72f}, 0.16f, Rgb(0xffde00));
        for (Vec2 c : {Vec2{0.5f, 0.9f}, Vec2{0.6f, 0.8f}, Vec2{0.6f, 0.65f}, Vec2{0.5f, 0.55f}}) star(c, 0.055f, Rgb(0xffde00), 0.3f);
    } else if (code == "VN") {
        band(0, w, 0, 1, Rgb(0xda251d));
        star({0.75f, 0.5f}, 0.3f, Rgb(0xffff00));
    }
}

// One picture: its canonical name, its width divided by its height, and the function that paints
// it on a canvas of that shape.
struct SpriteDef {
    std::string name;
    float aspect;
    std::function<void(Painter&)> draw;
};

const std::vector<SpriteDef>& Defs() {
    // Built once on the first call and constant afterwards. Find() keeps pointers to the elements,
    // so the vector must not grow or be reordered once it has been returned.
    static const std::vector<SpriteDef> defs = [] {
        std::vector<SpriteDef> d = {
            {"coin", 1, DrawCoin},
            {"key", 1, DrawKey},
            {"hoverboard", 1, DrawHoverboard},
            {"sneaker", 1, DrawSneaker},
            {"magnet", 1, DrawMagnet},
            {"jetpack", 1, DrawJetpack},
            {"multiplier", 1, DrawMultiplier},
            {"hoverbike", 1, DrawHoverbike},
            {"headstart", 1, DrawHeadStart},
            {"scorebooster", 1, DrawScoreBooster},
            {"mysterybox", 1, DrawMysteryBox},
            {"chest", 1, DrawChest},
            {"icecrystal", 1, DrawIceCrystal},
            {"snowflake", 1, DrawSnowflake},
            {"redgem", 1, DrawRedGem},
            {"pinecone", 1, DrawPineCone},
            {"letter", 1, [](Painter& p) { DrawLetterTile(p, 0); }},
            {"arrow", 1, DrawArrow},
            {"circle", 1, [](Painter& p) { p.Fill([](Vec2 q) { return Circle(q, {0.5f, 0.5f}, 0.5f); }, kWhite); }},
            {"ring", 1, [](Painter& p) { p.Fill([](Vec2 q) { return Ring(q, {0.5f, 0.5f}, 0.42f, 0.07f); }, kWhite); }},
            {"star", 1, [](Painter& p) {
                 // The centre sits a little below the middle because a five-pointed star reaches
                 // further up than down.
                 const auto s = Star({0.5f, 0.47f}, 0.48f, 0.2f, 5);
                 p.FillOutlined([s](Vec2 q) { return Polygon(q, s); }, Rgb(0xffd23f), kInk, 0.025f);
             }},
            {"lock", 1, DrawLock},
            {"check", 1, [](Painter& p) {
                 p.Fill([](Vec2 q) { return std::min(Segment(q, {0.15f, 0.5f}, {0.4f, 0.25f}, 0.09f), Segment(q, {0.4f, 0.25f}, {0.85f, 0.75f}, 0.09f)); }, kWhite);
             }},
            {"close", 1, [](Painter& p) {
                 p.Fill([](Vec2 q) { return std::min(Segment(q, {0.2f, 0.2f}, {0.8f, 0.8f}, 0.09f), Segment(q, {0.2f, 0.8f}, {0.8f, 0.2f}, 0.09f)); }, kWhite);
             }},
            {"play", 1, [](Painter& p) {
                 const std::vector<Vec2> t = {{0.25f, 0.12f}, {0.25f, 0.88f}, {0.88f, 0.5f}};
                 p.Fill([t](Vec2 q) { return Polygon(q, t) + 0.0f; }, kWhite);
             }},
            {"pause", 1, [](Painter& p) {
                 p.Fill([](Vec2 q) { return std::min(Box(q, {0.2f, 0.12f}, {0.4f, 0.88f}, 0.05f), Box(q, {0.6f, 0.12f}, {0.8f, 0.88f}, 0.05f)); }, kWhite);
             }},
            {"share", 1, [](Painter& p) {
                 // The share mark: one dot handing on to two, joined by lines.
                 p.Fill([](Vec2 q) {
                     const Vec2 from{0.27f, 0.5f}, up{0.73f, 0.8f}, down{0.73f, 0.2f};
                     // The dots and lines are merged into one shape, so no joints show where they
                     // overlap.
                     const float dots = std::min({Circle(q, from, 0.14f), Circle(q, up, 0.14f), Circle(q, down, 0.14f)});
                     return std::min({dots, Segment(q, from, up, 0.045f), Segment(q, from, down, 0.045f)});
                 }, kWhite);
             }},
            {"gear", 1, DrawGear},
            {"avatar", 1, DrawAvatar},
            {"trophy", 1, DrawTrophy},
            {"shadow", 1, [](Painter& p) { p.Fill([](Vec2 q) { return Circle(q, {0.5f, 0.5f}, 0.2f); }, Rgb(0x000000, 0.6f), 0.28f); }},
        };
        // Adds "letterA" to "letterZ"; each function captures its own copy of the character.
        for (char c = 'A'; c <= 'Z'; ++c)
            d.push_back({std::string("letter") + c, 1, [c](Painter& p) { DrawLetterTile(p, c); }});
        // This list and the branches in DrawFlag go together: a new flag needs an entry in both.
        // The lambda owns a std::string, so the view handed to DrawFlag stays valid for the call.
        for (const char* code : {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"})
            d.push_back({std::string("flag_") + code, 1.5f, [code = std::string(code)](Painter& p) { DrawFlag(p, code); }});
        return d;
    }();
    return defs;
}

// Names match loosely: case, '_', '-' and ' ' do not count and an "Icon" prefix may be added, so
// "IconHoverboard", "FlagEN" and "flag_EN" name the same pictures.
std::string Normalize(std::string_view name) {
    std::string n;
    // The cast to unsigned char is required, as tolower is undefined for negative values other
    // than EOF, which a signed char can hold.
    for (char c : name)
        if (c != '_' && c != '-' && c != ' ') n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The prefix goes only when something follows it, so "icon" alone stays as it is.
    // "Icon_Flag-EN" becomes "iconflagen" and then "flagen".
    if (n.size() > 4 && n.starts_with("icon")) n.erase(0, 4);
    return n;
}

// Returns the table entry for a name or alias, or null if there is none. The pointer lasts as long
// as the static table.
const SpriteDef* Find(std::string_view name) {
    static const std::unordered_map<std::string, const SpriteDef*> index = [] {
        std::unordered_map<std::string, const SpriteDef*> m;
        // emplace keeps the first entry for a key, so if two names normalize alike, the earlier
        // table row wins.
        for (const SpriteDef& d : Defs()) m.emplace(Normalize(d.name), &d);
        // Other names the game gives the same things.
        const std::pair<const char*, const char*> aliases[] = {
            {"xpoint", "multiplier"}, {"avatarnull", "avatar"}, {"powershoes", "sneaker"}, {"shoes", "sneaker"},
            {"board", "hoverboard"}, {"skis", "hoverboard"}, {"rocket", "jetpack"}, {"cable", "hoverbike"},
            {"box", "mysterybox"}, {"settings", "gear"}};
        // Alias keys are inserted as written, so they must already be in normalized form to be
        // found. A target must be the normalized name of an existing sprite, since at() throws
        // otherwise, and an alias cannot replace a real name.
        for (const auto& [alias, target] : aliases) m.emplace(alias, m.at(target));
        return m;
    }();
    if (name.empty()) return nullptr;
    auto it = index.find(Normalize(name));
    return it == index.end() ? nullptr : it->second;
}

}  // namespace

// Returns straight colour from the premultiplied bytes, with row 0 at the top. Coordinates outside
// the bitmap read as clear.
Color Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    const float a = static_cast<float>(p[3]) / 255.0f;
    // Guards the division below; a fully transparent pixel has no colour to recover.
    if (a <= 0.0f) return Color::clear();
    // Dividing by alpha undoes the premultiplication: a stored red of 64 with alpha 128 comes back
    // as 0.5.
    return {static_cast<float>(p[0]) / 255.0f / a, static_cast<float>(p[1]) / 255.0f / a,
            static_cast<float>(p[2]) / 255.0f / a, a};
}

// Lists canonical names in table order, without the aliases, although Has, Aspect and Draw accept
// those too.
const std::vector<std::string>& SpriteRegistry::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const SpriteDef& d : Defs()) n.push_back(d.name);
        return n;
    }();
    return names;
}

bool SpriteRegistry::Has(std::string_view name) { return Find(name) != nullptr; }

float SpriteRegistry::Aspect(std::string_view name) {
    const SpriteDef* d = Find(name);
    // An unknown name counts as square, so a caller that needs to tell the difference has to ask
    // Has().
    return d ? d->aspect : 1.0f;
}

Bitmap SpriteRegistry::Draw(std::string_view name, int height) {
    const SpriteDef* d = Find(name);
    // An unknown name or a height of zero or less gives an empty bitmap. The check comes before
    // the Painter, which divides by the height and sizes its buffer from it.
    if (!d || height <= 0) return {};
    // The width follows from the aspect: a flag at height 64 is 96 pixels wide. The lower bound of
    // 1 matters for narrow sprites whose width would round to zero.
    Painter p(std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * d->aspect))), height);
    d->draw(p);
    return p.Finish();
}

}  // namespace glacier
