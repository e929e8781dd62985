#include "render/Font.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <sstream>

namespace render {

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
    int res = stbtt_BakeFontBitmap(reinterpret_cast<const unsigned char*>(ttf.data()), 0, kBakePx, atlas_.data(), kAtlasW,
                                   kAtlasH - 8, 32, 96, reinterpret_cast<stbtt_bakedchar*>(chars_.data()));
    if (res == 0) {
        problem = "the font " + file + " could not be baked";
        return false;
    }
    for (int y = kAtlasH - 4; y < kAtlasH; ++y)
        for (int x = kAtlasW - 4; x < kAtlasW; ++x) atlas_[y * kAtlasW + x] = 255;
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
