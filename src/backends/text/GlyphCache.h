#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;
typedef struct hb_buffer_t hb_buffer_t;

namespace glacier {

/// Drawing work done for the first time in the process: a font opened at a size, a glyph drawn,
/// a label given its slot, a text laid out by the full layout (a new text, or one in a box of a
/// new size), a picture stored in the interface atlas, a label's picture larger than it has ever been. Only such work allocates while a run is
/// drawn; a label whose text merely changes (a score) draws from what is already there. Tests
/// read the count to tell first sightings from the steady state.
struct FirstDrawings {
    static inline uint64_t count = 0;
};

/// Lays out one line of plain text in one font from glyphs rasterised once per font and pixel
/// size, placed where SDL_ttf places them (HarfBuzz shaping, the same hinting, glyph positions
/// floored to whole pixels, overlapping coverage combined the same way), so the line's picture
/// equals TTF_RenderUTF8_Blended's. Once a line's glyphs are known, shaping and drawing it again
/// allocate nothing: the HarfBuzz buffer, the placements and the coverage are kept as members.
/// Main thread only.
class GlyphCache {
public:
    /// A glyph's coverage (one byte a pixel) and where it stands from the pen, y up.
    struct Glyph {
        bool ready = false, usable = false;
        int left = 0, top = 0, width = 0, rows = 0;
        std::vector<uint8_t> alpha;
    };
    /// One font file and face at one pixel size.
    struct Face {
        std::string path;
        int faceIndex = 0, size = 0;
        _TTF_Font* ttf = nullptr;
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;
        int ascent = 0, descent = 0, lineSkip = 0, height = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;  // by glyph index
        uint64_t lastUse = 0;
        bool numbersDrawn = false;
    };
    /// A glyph placed in the line's bitmap: its top-left pixel.
    struct Placed {
        const Glyph* glyph = nullptr;
        int x = 0, y = 0;
    };

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// The face at `size` pixels per em, opened on first use; nullptr when the file does not open.
    Face* Get(const std::string& path, int faceIndex, int size);
    /// Whether the face has a glyph of its own for `cp`.
    static bool Provides(const Face& face, char32_t cp);

    /// Shapes `text` left to right with the ISO 15924 `script` and places its glyphs. False when
    /// the font does more than draw each character with its own glyph (a ligature, a mark moved
    /// onto its base, a reordering): such text needs the full layout. After a true return,
    /// width() and height() are TTF_SizeUTF8's and placed() holds the glyphs.
    bool Shape(Face& face, std::u32string_view text, const char script[5]);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Placed>& placed() const { return placed_; }
    /// The shaped line's coverage, width() x height() bytes, as TTF_RenderUTF8_Blended's alpha.
    const std::vector<uint8_t>& Coverage();

    size_t faces() const { return faces_.size(); }

private:
    const Glyph* GlyphOf(Face& face, uint32_t index, char32_t cp);
    void DrawNumbers(Face& face);
    void Close(Face& face);

    bool ttfStarted_ = false;
    FT_Library library_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces_;
    std::vector<Placed> placed_;
    std::vector<uint8_t> coverage_;
    int width_ = 0, height_ = 0;
    uint64_t clock_ = 0;
};

/// Grows a scratch vector's room by half again when it must grow, so a picture that widens a
/// little (a score gaining a digit) finds room already there.
template <class V>
void EnsureRoom(V& v, size_t n) {
    if (v.capacity() >= n) return;
    ++FirstDrawings::count;
    v.reserve(n + n / 2 + 64);
}

}  // namespace glacier
