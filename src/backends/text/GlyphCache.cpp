#include "backends/text/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>

namespace glacier {
namespace {

// A game has a handful of fonts and sizes, and a label whose box grows in an animation steps
// through a dozen sizes of its own; never let them pile up.
constexpr size_t kMaxFaces = 96;

// Whole pixels of a 26.6 fixed-point value, rounded down (as SDL_ttf rounds its pen positions).
int Floor26(int v) { return (v & -64) / 64; }

}  // namespace

GlyphCache::GlyphCache() {
    ttfStarted_ = TTF_Init() == 0;
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    buffer_ = hb_buffer_create();
    placed_.reserve(256);
    coverage_.reserve(64 * 1024);
}

GlyphCache::~GlyphCache() {
    for (auto& f : faces_) Close(*f);
    faces_.clear();
    if (buffer_) hb_buffer_destroy(buffer_);
    if (library_) FT_Done_FreeType(library_);
    if (ttfStarted_) TTF_Quit();
}

void GlyphCache::Close(Face& f) {
    if (f.hb) hb_font_destroy(f.hb);
    if (f.ft) FT_Done_Face(f.ft);
    if (f.ttf) TTF_CloseFont(f.ttf);
    f.hb = nullptr;
    f.ft = nullptr;
    f.ttf = nullptr;
}

GlyphCache::Face* GlyphCache::Get(const std::string& path, int faceIndex, int size) {
    ++clock_;
    for (auto& f : faces_)
        if (f->size == size && f->faceIndex == faceIndex && f->path == path) {
            f->lastUse = clock_;
            return f->ttf ? f.get() : nullptr;  // a file that did not open is remembered too
        }
    if (path.empty() || !ttfStarted_ || !library_ || !buffer_) return nullptr;
    if (faces_.size() >= kMaxFaces) {
        auto oldest = std::min_element(faces_.begin(), faces_.end(),
                                       [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
        Close(**oldest);
        faces_.erase(oldest);
    }
    ++FirstDrawings::count;
    auto face = std::make_unique<Face>();
    face->path = path;
    face->faceIndex = faceIndex;
    face->size = size;
    face->lastUse = clock_;
    face->glyphs.reserve(128);
    // The same file, size and hinting SDL_ttf is given for the full layout, so that HarfBuzz
    // sees the same advances and kerning and FreeType draws the same pixels.
    face->ttf = TTF_OpenFontIndex(path.c_str(), size, faceIndex);
    if (face->ttf) {
        TTF_SetFontHinting(face->ttf, TTF_HINTING_LIGHT);
        TTF_SetFontDirection(face->ttf, TTF_DIRECTION_LTR);
        if (FT_New_Face(library_, path.c_str(), faceIndex, &face->ft) != 0 ||
            FT_Set_Char_Size(face->ft, 0, static_cast<FT_F26Dot6>(size) * 64, 0, 0) != 0) {
            if (face->ft) FT_Done_Face(face->ft);
            face->ft = nullptr;
        } else {
            face->hb = hb_ft_font_create(face->ft, nullptr);
            hb_ft_font_set_load_flags(face->hb, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
        }
        if (!face->hb) {
            Close(*face);
        } else {
            face->ascent = TTF_FontAscent(face->ttf);
            face->descent = TTF_FontDescent(face->ttf);
            face->lineSkip = TTF_FontLineSkip(face->ttf);
            face->height = TTF_FontHeight(face->ttf);
        }
    }
    faces_.push_back(std::move(face));
    return faces_.back()->ttf ? faces_.back().get() : nullptr;
}

bool GlyphCache::Provides(const Face& face, char32_t cp) {
    hb_codepoint_t g = 0;
    return face.hb && hb_font_get_nominal_glyph(face.hb, cp, &g) && g != 0;
}

void GlyphCache::DrawNumbers(Face& face) {
    face.numbersDrawn = true;
    for (char32_t cp : std::u32string_view(U"0123456789 %+-.,:/xm")) {
        hb_codepoint_t index = 0;
        if (hb_font_get_nominal_glyph(face.hb, cp, &index) && index != 0) GlyphOf(face, index, cp);
    }
}

const GlyphCache::Glyph* GlyphCache::GlyphOf(Face& face, uint32_t index, char32_t cp) {
    // The first digit drawn in a face brings all the digits and the signs numbers are written
    // with: a score, a timer or a distance that reaches a new digit later draws it from here.
    if (cp >= U'0' && cp <= U'9' && !face.numbersDrawn) DrawNumbers(face);
    Glyph& g = face.glyphs[index];
    if (g.ready) return &g;
    g.ready = true;
    ++FirstDrawings::count;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face.ttf, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return &g;
    g.left = minx;
    g.width = maxx - minx;
    g.top = maxy;
    g.rows = maxy - miny;
    if (g.width <= 0 || g.rows <= 0) {
        g.width = g.rows = 0;
        g.usable = true;  // a space: it moves the pen and bounds the line, and draws nothing
        return &g;
    }
    // The glyph alone, as SDL_ttf draws it; its box stands where SDL_ttf's own placement of a
    // single glyph puts it. A surface of any other size means the single glyph was laid out
    // differently, and the glyph is not used.
    SDL_Surface* s = TTF_RenderGlyph32_Blended(face.ttf, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return &g;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = converted;
        if (!s) return &g;
    }
    const int penAdvance = Floor26(static_cast<int>(hb_font_get_glyph_h_advance(face.hb, index)));
    const int lineMinX = std::min(0, g.left), lineMinY = std::min(0, face.ascent - g.top);
    const int expectW = std::max(g.left + g.width, penAdvance) - lineMinX;
    const int bx = -lineMinX + g.left, by = -lineMinY + face.ascent - g.top;
    if (s->w == expectW && bx >= 0 && by >= 0 && bx + g.width <= s->w && by + g.rows <= s->h) {
        g.alpha.assign(static_cast<size_t>(g.width) * g.rows, 0);
        SDL_LockSurface(s);
        for (int y = 0; y < g.rows; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                 static_cast<size_t>(by + y) * s->pitch);
            for (int x = 0; x < g.width; ++x)
                g.alpha[static_cast<size_t>(y) * g.width + x] = static_cast<uint8_t>(row[bx + x] >> 24);
        }
        SDL_UnlockSurface(s);
        g.usable = true;
    }
    SDL_FreeSurface(s);
    return &g;
}

bool GlyphCache::Shape(Face& face, std::u32string_view text, const char script[5]) {
    width_ = height_ = 0;
    placed_.clear();
    if (!face.hb || text.empty()) return false;
    hb_buffer_clear_contents(buffer_);
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, static_cast<hb_script_t>(HB_TAG(script[0], script[1], script[2], script[3])));
    const auto n = static_cast<unsigned>(text.size());
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(n), 0,
                        static_cast<int>(n));
    hb_shape(face.hb, buffer_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
    if (count != n) return false;
    // Positions in 26.6 as SDL_ttf keeps them: the pen moves by HarfBuzz's advances, each glyph
    // is offset from it, and its box stands at the floored pen plus its bearing.
    int x = 0, y = 0;
    int minx = 0, maxx = 0, miny = 0, maxy = face.height;
    for (unsigned i = 0; i < count; ++i) {
        hb_codepoint_t nominal = 0;
        if (info[i].cluster != i || !hb_font_get_nominal_glyph(face.hb, text[i], &nominal) || nominal == 0 ||
            nominal != info[i].codepoint)
            return false;
        const Glyph* g = GlyphOf(face, info[i].codepoint, text[i]);
        if (!g->usable) return false;
        const int penX = x + pos[i].x_offset;
        const int penY = y + face.ascent * 64 - pos[i].y_offset;
        x += pos[i].x_advance;
        y += pos[i].y_advance;
        const int gx = Floor26(penX) + g->left, gy = Floor26(penY) - g->top;
        minx = std::min(minx, gx);
        maxx = std::max(maxx, gx + g->width);
        miny = std::min(miny, gy);
        maxy = std::max(maxy, gy + g->rows);
        placed_.push_back({g, gx, gy});
    }
    maxx = std::max(maxx, Floor26(x));
    const int xstart = minx < 0 ? -minx : 0, ystart = miny < 0 ? -miny : 0;
    for (Placed& p : placed_) {
        p.x += xstart;
        p.y += ystart;
    }
    width_ = maxx - minx;
    height_ = maxy - miny;
    return true;
}

const std::vector<uint8_t>& GlyphCache::Coverage() {
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    EnsureRoom(coverage_, n);
    coverage_.assign(n, 0);
    // Where glyphs overlap their coverage is combined bit by bit, as SDL_ttf's blended lines are.
    for (const Placed& p : placed_) {
        const Glyph& g = *p.glyph;
        for (int row = 0; row < g.rows; ++row) {
            const int dy = p.y + row;
            if (dy < 0 || dy >= height_) continue;
            for (int col = 0; col < g.width; ++col) {
                const int dx = p.x + col;
                if (dx < 0 || dx >= width_) continue;
                coverage_[static_cast<size_t>(dy) * width_ + dx] |= g.alpha[static_cast<size_t>(row) * g.width + col];
            }
        }
    }
    return coverage_;
}

}  // namespace glacier
