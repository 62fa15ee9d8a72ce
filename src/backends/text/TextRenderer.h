#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/text/GlyphCache.h"
#include "platform/Font.h"
#include "platform/UI.h"

namespace glacier {

/// One stretch of a line drawn with one font, colour and direction (for the UI renderer's
/// diagnostics and for tests).
struct TextRun {
    int line = 0;
    int x = 0, width = 0;       // pixels from the bitmap's left edge
    std::string fontPath;
    int faceIndex = 0;
    bool rightToLeft = false;
    uint32_t color = 0;         // 0xRRGGBBAA
};

/// A label drawn to pixels: RGBA8, rows top to bottom, PREMULTIPLIED alpha (draw it with
/// blend factors ONE, ONE_MINUS_SRC_ALPHA and a white tint: the label's colours are baked in).
/// Lines are aligned inside the bitmap by the label's alignment; the bitmap is as wide as the
/// widest line, so the renderer places it in the label's rectangle by the same alignment.
struct TextBitmap {
    static constexpr bool premultiplied = true;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
    int baseline = 0;           // pixels from the top to the first line's baseline (padding included)
    int lineCount = 0;
    // Room around the text for its outline and shadow: the laid-out text is the bitmap less these.
    int padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
    uint64_t serial = 0;        // unique per render: a texture made from a bitmap is current while the serial matches
    // Not 0: the bitmap is a label's own slot, drawn again in place when the label's text changes
    // (a new serial, the same slot), so a picture made from it can take the new pixels in place.
    uint32_t slot = 0;
    std::vector<TextRun> runs;

    bool empty() const { return width == 0 || height == 0; }
};

struct TextSize {
    int width = 0, height = 0;
    int lines = 0;
};

/// How a label is drawn in its box: the pixel size and wrap width to render it with, and whether
/// it fits there (false only when it would not fit even at the smallest size tried).
struct TextFit {
    int pixelHeight = 0;
    int wrapWidth = 0;
    int lines = 0;
    bool fits = true;
};

/// Turns labels into cached bitmaps with SDL_ttf (HarfBuzz shaping) and ICU bidi: each line is
/// split into bidi runs on a left-to-right paragraph, each run takes the label's font where it has
/// the glyphs and a Noto fallback where it has not, and right-to-left runs shape right to left.
/// Main thread only.
class TextRenderer {
public:
    struct Options {
        size_t cacheEntries = 256;              // least recently used bitmaps go first
        size_t cacheBytes = 32u * 1024 * 1024;  // pixel bytes kept at most
        bool shaping = true;  // off: every character drawn on its own, unjoined (comparisons, tests)
        bool plainLines = true;  // off: plain lines too take the full layout (comparisons, tests)
        std::vector<std::string> fontDirs;      // where to look for fallback fonts; empty: the system's
    };

    TextRenderer();
    explicit TextRenderer(Options options);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// The label drawn with its font at `pixelHeight` pixels per em; lines break at "\n" and, when
    /// `wrapWidth` > 0, wherever a line would grow wider than `wrapWidth` pixels. The same text,
    /// font, size, colour, alignment and wrap width return the same cached bitmap without drawing;
    /// the reference stays valid until that entry is evicted (never by the call that returned it).
    /// A plain line (one font, one script, left to right, no colour tags) is laid out from cached
    /// glyphs into the label's own slot instead, so a label whose text changes every frame (a
    /// score, a timer) allocates nothing once its glyphs are known; its reference stays valid
    /// until the next call.
    /// With `whiteBase` the text's own colour is white (a gradient tints it when it is drawn).
    /// The label's outline and shadow are drawn around the text, scaled with the pixel size.
    const TextBitmap& Render(const Label& label, int pixelHeight, int wrapWidth = 0, bool whiteBase = false);
    /// The size of the laid-out text (outline and shadow apart), without drawing.
    TextSize Measure(const Label& label, int pixelHeight, int wrapWidth = 0);
    /// Fits the label into a box of `boxWidth` x `boxHeight` pixels starting from `pixelHeight`:
    /// wrapped at the box's width (when the label wraps) into as many lines as the box holds,
    /// shrunk step by step only when that does not fit. A box height of 0 or less limits nothing.
    /// Remembered per text, font, size and box, so drawing the same label again costs a lookup.
    TextFit Fit(const Label& label, int pixelHeight, float boxWidth, float boxHeight);

    /// Number of bitmaps drawn so far (cache misses).
    uint64_t renderCount() const { return renderCount_; }
    size_t cacheEntries() const { return lru_.size(); }
    size_t cacheBytes() const { return cacheBytes_; }
    void ClearCache();
    /// The fallback fonts found on this system, in the order they are tried.
    std::vector<Font> fallbackFonts() const;

    struct Impl;

private:
    struct Entry {
        std::string key;
        TextBitmap bitmap;
    };
    /// A label's plain line: its last drawing and fit, kept with their room.
    struct Slot {
        std::string renderKey, fitKey;  // KeyOf of the bitmap (no wrap width) and of the fit
        bool rendered = false, fitted = false;
        int lineWidth = 0;              // the line's width: any wrap width from this up draws the same
        TextFit fit;
        TextBitmap bitmap;
        uint64_t lastUse = 0;
    };
    static constexpr size_t kMaxSlots = 1024;
    /// Writes the cache key of a drawing into `key` (its buffer is reused: a lookup builds no text).
    static void KeyOf(std::string& key, const Label& label, int pixelHeight, bool whiteBase = false);
    Slot* FindSlot(const Label& label);
    Slot& SlotFor(const Label& label);
    bool MeasurePlain(const Label& label, int size, int wrapWidth, TextSize& out);
    /// The fit loop; with `plain`, false as soon as the label is not a plain line at some size.
    bool FitLoop(const Label& label, int start, float boxWidth, float boxHeight, bool plain, TextFit& fit);
    void Evict();
    std::unordered_map<std::string, TextFit> fits_;  // Fit results, cleared when it grows large
    std::string key_;                                // scratch of KeyOf

    std::unique_ptr<Impl> impl_;
    Options options_;
    std::list<Entry> lru_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_map<const Label*, Slot> slots_;
    uint64_t clock_ = 0;
    uint32_t nextSlot_ = 1;
    size_t cacheBytes_ = 0;
    uint64_t renderCount_ = 0;
    uint64_t nextSerial_ = 1;
};

}  // namespace glacier
