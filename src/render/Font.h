// A font baked into an alpha atlas (stb_truetype), laid out into quads: baked at start from
// a TrueType file on the desktop, read ready-baked in the browser (the build bakes it, so
// the page carries the atlas instead of the whole font).
#pragma once

#include <string>
#include <vector>

#include "render/Renderer.h"

namespace render {

class Font {
public:
    static constexpr int kAtlasW = 1024;
    static constexpr float kBakePx = 64;
    // The letters baked: printable ASCII and the replacement sign that stands, once, for any
    // character without a glyph here or a byte that is no character; with `alphabets`,
    // besides, the Latin-1 Supplement, Latin Extended-A, Greek and Cyrillic (the letters of a
    // folder's name in most European languages, which the desktop's save notice and report
    // name), the accents that follow a letter (a name written decomposed, as some file systems
    // keep it: "e" and U+0301 for "é"; the font draws them over the letter before, taking no
    // room of their own), the modifier letters (the Ukrainian apostrophe), and what a keyboard
    // types into a name besides letters: dashes, quotation marks, the ellipsis and the numero
    // sign. The browser names no folder and every text the game draws is ASCII, so its atlas
    // holds ASCII only.
    enum class Letters { alphabets, ascii };
    struct Block {
        char32_t first, last;
    };
    // The blocks beyond ASCII, in the order their glyphs follow the replacement sign's (rising,
    // as the look-up reads them): the Latin letters, the modifier letters and the combining
    // accents, Greek, Cyrillic, the dashes, quotation marks and ellipsis, the per mille sign and
    // the angle quotes, the numero sign.
    static constexpr Block kBlocks[] = {{0xA0, 0x17F},   {0x2B0, 0x36F},   {0x370, 0x3FF}, {0x400, 0x4FF},
                                        {0x2010, 0x2027}, {0x2030, 0x203A}, {0x2116, 0x2116}};
    static constexpr int kReplacementGlyph = 96;
    static constexpr int kAsciiGlyphs = 96 + 1;
    static constexpr int kAlphabetGlyphs = [] {
        int n = kAsciiGlyphs;
        for (const Block& b : kBlocks) n += static_cast<int>(b.last - b.first + 1);
        return n;
    }();
    // The tallest atlas the game bakes: 2048 texels, a size the GL ES 2 devices it runs on all take.
    static constexpr int kAtlasMostH = 2048;

    // A TrueType font file, baked with the given letters, or an atlas written by save() (which
    // says which letters it holds).
    bool load(const std::string& file, std::string& problem, Letters letters = Letters::alphabets);
    bool save(const std::string& file, std::string& problem) const;
    const std::vector<unsigned char>& atlas() const { return atlas_; }
    // The atlas's size in texels: as tall as what it holds needs (a power of two).
    int atlasWidth() const { return kAtlasW; }
    int atlasHeight() const { return height_; }
    Letters letters() const { return letters_; }
    // Width in pixels of a line (UTF-8) at the given pixel size.
    float measure(const std::string& text, float px) const;
    // The glyph a character is drawn with: its own, or the replacement sign (kReplacementGlyph)
    // when the atlas holds no glyph of its own for it.
    int glyphOf(char32_t c) const;
    // Quads for a line centred in (cx, cy), y up, appended to `out`.
    void layout(const std::string& text, float cx, float cy, float px, engine::Color c, std::vector<UiVertex>& out) const;
    // The same line laid out `copies` times, centred in (cx[i], cy[i]) in turn, the last copy in
    // `last` and the others in `c` (a line and its outline): what as many layout() calls make.
    void layoutMany(const std::string& text, const float* cx, const float* cy, int copies, float px, engine::Color c,
                    engine::Color last, std::vector<UiVertex>& out) const;
    // The atlas texel that is solid white, for flat quads.
    float solidU() const { return (kAtlasW - 2) / float(kAtlasW); }
    float solidV() const { return (height_ - 2) / float(height_); }

private:
    std::vector<unsigned char> atlas_;
    std::vector<unsigned char> chars_;  // stbtt_bakedchar data, one a glyph
    std::vector<bool> own_;             // which glyphs are letters of their own, not the sign's copy
    void findOwn();
    int height_ = 0;
    Letters letters_ = Letters::alphabets;
};

// A text wrapped at its spaces onto at most `most` lines of `width` pixels, at the largest
// size from `px` down to `smallest` at which it fits. What still does not fit at `smallest`
// loses its middle, once, to "...": the "..." the text already holds (a folder its writer
// shortened) grows, or else its longest word is cut in its middle, one whole character at a
// time. The lines; the size in `chosen`.
std::vector<std::string> wrapText(const Font& font, const std::string& text, float width, float px, float smallest,
                                  int most, float& chosen);

}  // namespace render
