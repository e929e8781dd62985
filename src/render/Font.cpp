#include "render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>

#include "engine/Utf8.h"

namespace render {

namespace {
// A baked atlas: this mark, the atlas's width, height and bake size, the glyphs' places
// (stb_truetype's baked characters: ASCII, the replacement sign, and the blocks of letters if it
// holds them), then the atlas itself, one byte a texel.
const char kAtlasMark[8] = {'N', 'S', 'A', 'T', 'L', 'A', 'S', '3'};
// ASCII is baked into the rows above this one as it always was (its glyphs, their places
// and so every text of the game's own drawn to the same pixels); the others below.
constexpr int kAsciiRows = 504, kLettersTop = 256;
struct AtlasHead {
    char mark[8];
    std::uint32_t width, height, bakePx, glyphs;
};
#ifndef NS_FONT_ATLAS_ONLY
// A TrueType file begins with a table directory; every table it names must lie within
// the file, or baking would read past its end.
bool tablesFit(const std::string& f) {
    auto at = [&f](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(f[i])); };
    auto u16 = [&at](std::size_t i) { return at(i) << 8 | at(i + 1); };
    auto u32 = [&at](std::size_t i) { return at(i) << 24 | at(i + 1) << 16 | at(i + 2) << 8 | at(i + 3); };
    if (f.size() < 12) return false;
    std::uint32_t tag = u32(0);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) return false;
    std::size_t tables = u16(4);
    if (tables == 0 || 12 + 16 * tables > f.size()) return false;
    for (std::size_t t = 0; t < tables; ++t) {
        std::size_t entry = 12 + 16 * t;
        std::uint64_t offset = u32(entry + 8), length = u32(entry + 12);
        if (offset + length > f.size()) return false;
    }
    return true;
}
#endif
}  // namespace

namespace {
// A whole file's bytes, read in blocks (through a stream the half megabyte of an atlas once
// went a character at a time, the longest wait of the browser's start).
bool readAll(const std::string& file, std::string& bytes) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return false;
    char block[1 << 14];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) bytes.append(block, got);
    const bool whole = !std::ferror(in);
    std::fclose(in);
    return whole;
}
int glyphsOf(Font::Letters letters) {
    return letters == Font::Letters::alphabets ? Font::kAlphabetGlyphs : Font::kAsciiGlyphs;
}
}  // namespace

bool Font::load(const std::string& file, std::string& problem, Letters letters) {
    std::string ttf;
    if (!readAll(file, ttf)) {
        problem = "cannot read the font " + file;
        return false;
    }
    if (ttf.size() >= sizeof(kAtlasMark) && std::memcmp(ttf.data(), kAtlasMark, sizeof(kAtlasMark)) == 0) {
        AtlasHead head{};
        if (ttf.size() >= sizeof head) std::memcpy(&head, ttf.data(), sizeof head);
        const bool known = head.width == kAtlasW && head.bakePx == kBakePx &&
                           (head.glyphs == kAlphabetGlyphs || head.glyphs == kAsciiGlyphs) && head.height >= 8 &&
                           head.height <= kAtlasMostH && (head.height & (head.height - 1)) == 0;
        const std::size_t charBytes = sizeof(stbtt_bakedchar) * head.glyphs;
        if (!known || ttf.size() != sizeof head + charBytes + std::size_t{head.width} * head.height) {
            problem = "the font atlas " + file + " is not one this game bakes";
            return false;
        }
        letters_ = head.glyphs == kAlphabetGlyphs ? Letters::alphabets : Letters::ascii;
        height_ = static_cast<int>(head.height);
        chars_.assign(ttf.data() + sizeof head, ttf.data() + sizeof head + charBytes);
        atlas_.assign(ttf.data() + sizeof head + charBytes, ttf.data() + ttf.size());
        findOwn();
        return true;
    }
#ifdef NS_FONT_ATLAS_ONLY
    // The browser's game reads only the atlas its build baked, and carries no baking code.
    (void)letters;
    problem = "the font atlas " + file + " is not one this game bakes";
    return false;
#else
    if (!tablesFit(ttf)) {
        problem = "the font " + file + " is not a font file";
        return false;
    }
    // Baked on a page of 1024 x 2048 texels, then cut to the rows the glyphs take.
    constexpr int kPageH = kAtlasMostH;
    std::vector<unsigned char> page(std::size_t{kAtlasW} * kPageH, 0);
    std::vector<unsigned char> chars(sizeof(stbtt_bakedchar) * glyphsOf(letters));
    const auto* data = reinterpret_cast<const unsigned char*>(ttf.data());
    auto* cd = reinterpret_cast<stbtt_bakedchar*>(chars.data());
    stbtt_fontinfo info;
    int res = stbtt_BakeFontBitmap(data, 0, kBakePx, page.data(), kAtlasW, kAsciiRows, 32, 96, cd);
    if (res <= 0 || res > kLettersTop ||
        !stbtt_InitFont(&info, data, 0)) {  // not one it can read (-1), or too big
        problem = "the font " + file + " could not be baked";
        return false;
    }
    // The replacement sign and the other letters, packed below ASCII at the same size: from
    // the row under ASCII when the sign is alone, so that the atlas is as short as it can be.
    // Only the letters the font has are packed (a block's unassigned places and the letters
    // the font lacks take no room); the others show the replacement sign.
    const bool alphabets = letters == Letters::alphabets;
    const int top = alphabets ? kLettersTop : res;
    std::vector<int> slots;  // each packed glyph's place among the glyphs
    std::vector<int> points;
    slots.push_back(kReplacementGlyph);
    points.push_back(static_cast<int>(engine::utf8::kReplacement));
    if (alphabets) {
        int slot = kReplacementGlyph + 1;
        for (const Block& b : kBlocks)
            for (char32_t c = b.first; c <= b.last; ++c, ++slot)
                if (stbtt_FindGlyphIndex(&info, static_cast<int>(c))) {
                    slots.push_back(slot);
                    points.push_back(static_cast<int>(c));
                }
    }
    std::vector<stbtt_packedchar> packed(points.size());
    stbtt_pack_range range = {};
    range.font_size = kBakePx;
    range.array_of_unicode_codepoints = points.data();
    range.num_chars = static_cast<int>(points.size());
    range.chardata_for_range = packed.data();
    stbtt_pack_context pack;
    bool packedAll = stbtt_PackBegin(&pack, page.data() + std::size_t{kAtlasW} * top, kAtlasW, kPageH - 8 - top,
                                     kAtlasW, 1, nullptr) &&
                     stbtt_PackFontRanges(&pack, data, 0, &range, 1) != 0;
    if (packedAll) stbtt_PackEnd(&pack);
    if (!packedAll) {
        problem = "the font " + file + " could not be baked";
        return false;
    }
    int used = res;  // the rows the glyphs take
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        stbtt_bakedchar& b = cd[slots[i]];
        b.x0 = p.x0;
        b.x1 = p.x1;
        b.y0 = static_cast<unsigned short>(p.y0 + top);
        b.y1 = static_cast<unsigned short>(p.y1 + top);
        b.xoff = p.xoff;
        b.yoff = p.yoff;
        b.xadvance = p.xadvance;
        used = std::max(used, static_cast<int>(b.y1));
    }
    // A letter the font has no glyph for shows the replacement sign (and a font without that
    // sign, its question mark): never an empty box nor nothing at all.
    if (!stbtt_FindGlyphIndex(&info, static_cast<int>(engine::utf8::kReplacement)))
        cd[kReplacementGlyph] = cd['?' - 32];
    std::vector<bool> baked(static_cast<std::size_t>(glyphsOf(letters)), false);
    for (int slot : slots) baked[static_cast<std::size_t>(slot)] = true;
    for (std::size_t g = kReplacementGlyph + 1; g < baked.size(); ++g)
        if (!baked[g]) cd[g] = cd[kReplacementGlyph];
    // As tall as the glyphs and the solid corner below them need, a power of two as WebGL 1
    // and old phones want it; the corner's 4 x 4 texels are solid white, for flat quads.
    int height = 8;
    while (height < used + 4) height *= 2;
    page.resize(std::size_t{kAtlasW} * height);
    for (int y = height - 4; y < height; ++y)
        for (int x = kAtlasW - 4; x < kAtlasW; ++x) page[std::size_t{kAtlasW} * y + x] = 255;
    atlas_ = std::move(page);
    chars_ = std::move(chars);
    height_ = height;
    letters_ = letters;
    findOwn();
    return true;
#endif
}

bool Font::save(const std::string& file, std::string& problem) const {
    AtlasHead head{};
    std::memcpy(head.mark, kAtlasMark, sizeof head.mark);
    head.width = kAtlasW;
    head.height = static_cast<std::uint32_t>(height_);
    head.bakePx = static_cast<std::uint32_t>(kBakePx);
    head.glyphs = static_cast<std::uint32_t>(glyphsOf(letters_));
    std::FILE* out = std::fopen(file.c_str(), "wb");
    bool written = out && std::fwrite(&head, sizeof head, 1, out) == 1 &&
                   std::fwrite(chars_.data(), 1, chars_.size(), out) == chars_.size() &&
                   std::fwrite(atlas_.data(), 1, atlas_.size(), out) == atlas_.size();
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
        problem = "cannot write the font atlas " + file;
        return false;
    }
    return true;
}

void Font::findOwn() {
    // A letter without a glyph of its own holds a copy of the replacement sign's place.
    const std::size_t size = sizeof(stbtt_bakedchar), glyphs = chars_.size() / size;
    own_.assign(glyphs, true);
    for (std::size_t g = kReplacementGlyph + 1; g < glyphs; ++g)
        own_[g] = std::memcmp(chars_.data() + g * size, chars_.data() + kReplacementGlyph * size, size) != 0;
}

int Font::glyphOf(char32_t c) const {
    if (c >= 32 && c < 127) return static_cast<int>(c - 32);
    if (letters_ == Letters::alphabets && c >= kBlocks[0].first) {
        int glyph = kReplacementGlyph + 1;
        for (const Block& b : kBlocks) {
            if (c < b.first) break;
            if (c <= b.last) {
                const int g = glyph + static_cast<int>(c - b.first);
                return own_[static_cast<std::size_t>(g)] ? g : kReplacementGlyph;
            }
            glyph += static_cast<int>(b.last - b.first + 1);
        }
    }
    return kReplacementGlyph;  // a control, a character not baked, a byte that is none
}

float Font::measure(const std::string& text, float px) const {
    auto* cd = reinterpret_cast<const stbtt_bakedchar*>(chars_.data());
    float w = 0;
    for (std::size_t at = 0; at < text.size();) w += cd[glyphOf(engine::utf8::next(text, at))].xadvance;
    return w * px / kBakePx;
}

void Font::layout(const std::string& text, float cx, float cy, float px, engine::Color c,
                  std::vector<UiVertex>& out) const {
    auto* cd = reinterpret_cast<const stbtt_bakedchar*>(chars_.data());
    float scale = px / kBakePx;
    float x = 0, y = 0;
    float width = measure(text, px);
    float ox = cx - width / 2, oy = cy - px * 0.32f;  // baseline a little below the centre
    for (std::size_t at = 0; at < text.size();) {
        stbtt_aligned_quad q;
        stbtt_GetBakedQuad(cd, kAtlasW, height_, glyphOf(engine::utf8::next(text, at)), &x, &y, &q, 1);
        float x0 = ox + q.x0 * scale, x1 = ox + q.x1 * scale;
        float y0 = oy - q.y1 * scale, y1 = oy - q.y0 * scale;  // the atlas runs downwards
        UiVertex a{x0, y0, q.s0, q.t1, c.r, c.g, c.b, c.a}, b{x1, y0, q.s1, q.t1, c.r, c.g, c.b, c.a};
        UiVertex d{x1, y1, q.s1, q.t0, c.r, c.g, c.b, c.a}, e{x0, y1, q.s0, q.t0, c.r, c.g, c.b, c.a};
        out.insert(out.end(), {a, b, d, a, d, e});
    }
}

void Font::layoutMany(const std::string& text, const float* cx, const float* cy, int copies, float px, engine::Color c,
                      engine::Color last, std::vector<UiVertex>& out) const {
    // The glyphs' quads do not depend on where the line goes: they are found once (for lines of
    // up to 64 characters) and placed as layout() places them.
    constexpr std::size_t kMost = 64;
    stbtt_aligned_quad quads[kMost];
    auto* cd = reinterpret_cast<const stbtt_bakedchar*>(chars_.data());
    std::size_t n = 0;
    float x = 0, y = 0;
    for (std::size_t at = 0; at < text.size(); ++n) {
        if (n == kMost) {
            for (int i = 0; i < copies; ++i) layout(text, cx[i], cy[i], px, i + 1 == copies ? last : c, out);
            return;
        }
        stbtt_GetBakedQuad(cd, kAtlasW, height_, glyphOf(engine::utf8::next(text, at)), &x, &y, &quads[n], 1);
    }
    float scale = px / kBakePx;
    float width = measure(text, px);
    for (int i = 0; i < copies; ++i) {
        const engine::Color k = i + 1 == copies ? last : c;
        float ox = cx[i] - width / 2, oy = cy[i] - px * 0.32f;
        for (std::size_t g = 0; g < n; ++g) {
            const stbtt_aligned_quad& q = quads[g];
            float x0 = ox + q.x0 * scale, x1 = ox + q.x1 * scale;
            float y0 = oy - q.y1 * scale, y1 = oy - q.y0 * scale;
            UiVertex a{x0, y0, q.s0, q.t1, k.r, k.g, k.b, k.a}, b{x1, y0, q.s1, q.t1, k.r, k.g, k.b, k.a};
            UiVertex d{x1, y1, q.s1, q.t0, k.r, k.g, k.b, k.a}, e{x0, y1, q.s0, q.t0, k.r, k.g, k.b, k.a};
            out.insert(out.end(), {a, b, d, a, d, e});
        }
    }
}

std::vector<std::string> wrapText(const Font& font, const std::string& text, float width, float px,
                                  float smallest, int most, float& chosen) {
    auto wrap = [&](const std::string& t, float size, std::vector<std::string>& out) {
        out.clear();
        std::string current;
        std::size_t at = 0;
        while (at <= t.size()) {
            std::size_t end = t.find(' ', at);  // a space is never inside a character
            if (end == std::string::npos) end = t.size();
            std::string word = t.substr(at, end - at);
            std::string tried = current.empty() ? word : current + " " + word;
            if (font.measure(tried, size) <= width || current.empty()) {
                current = tried;
            } else {
                out.push_back(current);
                current = word;
            }
            at = end + 1;
        }
        out.push_back(current);
        if (static_cast<int>(out.size()) > most) return false;
        for (const std::string& l : out)
            if (font.measure(l, size) > width) return false;
        return true;
    };
    std::vector<std::string> lines;
    for (float size = px; size > smallest; size *= 0.94f)
        if (wrap(text, size, lines)) {
            chosen = size;
            return lines;
        }
    chosen = smallest;
    if (wrap(text, smallest, lines)) return lines;
    // One cut: the "..." between two characters that are no spaces (a shortened folder's), or
    // a new one in the middle of the longest word, counted in characters.
    std::string t = text;
    std::size_t dots = std::string::npos;
    for (std::size_t at = t.find("..."); at != std::string::npos; at = t.find("...", at + 1))
        if (at > 0 && t[at - 1] != ' ' && at + 3 < t.size() && t[at + 3] != ' ' && t[at + 3] != '.')
            dots = at;
    if (dots == std::string::npos) {
        std::size_t best = 0, bestLength = 0, at = 0;
        while (at < t.size()) {
            std::size_t end = t.find(' ', at);
            if (end == std::string::npos) end = t.size();
            if (std::size_t n = engine::utf8::count(std::string_view(t).substr(at, end - at));
                n > bestLength) {
                best = at;
                bestLength = n;
            }
            at = end + 1;
        }
        if (bestLength <= 4) return lines;  // nothing worth a cut
        const auto starts = engine::utf8::starts(std::string_view(t).substr(best));
        dots = best + starts[bestLength / 2];
        t.insert(dots, "...");
    }
    // One character on each side of the dots in turn, until it fits or nothing is left to take.
    for (bool left = true; !wrap(t, smallest, lines); left = !left) {
        const auto starts = engine::utf8::starts(t);
        const std::size_t before =
            static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), dots) -
                                     starts.begin());  // characters before the dots
        const std::size_t after = starts.size() - 1 - before - 3;
        if (before == 0 && after == 0) break;
        if (before > 0 && (left || after == 0)) {
            const std::size_t from = starts[before - 1];
            t.erase(from, dots - from);
            dots = from;
        } else {
            const std::size_t to = starts[before + 4];
            t.erase(dots + 3, to - (dots + 3));
        }
    }
    return lines;
}

}  // namespace render
