#include "render/Font.h"

#include <stb/stb_truetype.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace render {

namespace {
// A baked atlas: this mark, the atlas's width, height and bake size, the 96 glyphs' places
// (stb_truetype's baked characters), then the atlas itself, one byte a texel.
const char kAtlasMark[8] = {'N', 'S', 'A', 'T', 'L', 'A', 'S', '1'};
struct AtlasHead {
    char mark[8];
    std::uint32_t width, height, bakePx, glyphs;
};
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
}  // namespace

bool Font::load(const std::string& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read the font " + file;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string ttf = ss.str();
    atlas_.assign(kAtlasW * kAtlasH, 0);
    chars_.resize(sizeof(stbtt_bakedchar) * 96);
    if (ttf.size() >= sizeof(kAtlasMark) && std::memcmp(ttf.data(), kAtlasMark, sizeof(kAtlasMark)) == 0) {
        AtlasHead head{};
        bool fits = ttf.size() == sizeof head + chars_.size() + atlas_.size();
        if (fits) std::memcpy(&head, ttf.data(), sizeof head);
        if (!fits || head.width != kAtlasW || head.height != kAtlasH || head.bakePx != kBakePx || head.glyphs != 96) {
            problem = "the font atlas " + file + " is not one this game bakes";
            return false;
        }
        std::memcpy(chars_.data(), ttf.data() + sizeof head, chars_.size());
        std::memcpy(atlas_.data(), ttf.data() + sizeof head + chars_.size(), atlas_.size());
        return true;
    }
    if (!tablesFit(ttf)) {
        problem = "the font " + file + " is not a font file";
        return false;
    }
    int res = stbtt_BakeFontBitmap(reinterpret_cast<const unsigned char*>(ttf.data()), 0, kBakePx, atlas_.data(), kAtlasW,
                                   kAtlasH - 8, 32, 96, reinterpret_cast<stbtt_bakedchar*>(chars_.data()));
    if (res <= 0) {  // not a font it can read (-1), or the glyphs did not fit
        problem = "the font " + file + " could not be baked";
        return false;
    }
    for (int y = kAtlasH - 4; y < kAtlasH; ++y)
        for (int x = kAtlasW - 4; x < kAtlasW; ++x) atlas_[y * kAtlasW + x] = 255;
    return true;
}

bool Font::save(const std::string& file, std::string& problem) const {
    AtlasHead head{};
    std::memcpy(head.mark, kAtlasMark, sizeof head.mark);
    head.width = kAtlasW;
    head.height = kAtlasH;
    head.bakePx = static_cast<std::uint32_t>(kBakePx);
    head.glyphs = 96;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&head), sizeof head);
    out.write(reinterpret_cast<const char*>(chars_.data()), static_cast<std::streamsize>(chars_.size()));
    out.write(reinterpret_cast<const char*>(atlas_.data()), static_cast<std::streamsize>(atlas_.size()));
    if (!out.flush()) {
        problem = "cannot write the font atlas " + file;
        return false;
    }
    return true;
}

float Font::measure(const std::string& text, float px) const {
    auto* cd = reinterpret_cast<const stbtt_bakedchar*>(chars_.data());
    float w = 0;
    for (unsigned char ch : text) {
        if (ch < 32 || ch >= 128) ch = '?';
        w += cd[ch - 32].xadvance;
    }
    return w * px / kBakePx;
}

void Font::layout(const std::string& text, float cx, float cy, float px, engine::Color c,
                  std::vector<UiVertex>& out) const {
    auto* cd = reinterpret_cast<const stbtt_bakedchar*>(chars_.data());
    float scale = px / kBakePx;
    float x = 0, y = 0;
    float width = measure(text, px);
    float ox = cx - width / 2, oy = cy - px * 0.32f;  // baseline a little below the centre
    for (unsigned char ch : text) {
        if (ch < 32 || ch >= 128) ch = '?';
        stbtt_aligned_quad q;
        stbtt_GetBakedQuad(cd, kAtlasW, kAtlasH, ch - 32, &x, &y, &q, 1);
        float x0 = ox + q.x0 * scale, x1 = ox + q.x1 * scale;
        float y0 = oy - q.y1 * scale, y1 = oy - q.y0 * scale;  // the atlas runs downwards
        UiVertex a{x0, y0, q.s0, q.t1, c.r, c.g, c.b, c.a}, b{x1, y0, q.s1, q.t1, c.r, c.g, c.b, c.a};
        UiVertex d{x1, y1, q.s1, q.t0, c.r, c.g, c.b, c.a}, e{x0, y1, q.s0, q.t0, c.r, c.g, c.b, c.a};
        out.insert(out.end(), {a, b, d, a, d, e});
    }
}

}  // namespace render
