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
    static constexpr int kAtlasW = 1024, kAtlasH = 512;
    static constexpr float kBakePx = 64;

    // A TrueType font file, or an atlas written by save().
    bool load(const std::string& file, std::string& problem);
    bool save(const std::string& file, std::string& problem) const;
    const std::vector<unsigned char>& atlas() const { return atlas_; }
    // Width in pixels of a line at the given pixel size.
    float measure(const std::string& text, float px) const;
    // Quads for a line centred in (cx, cy), y up, appended to `out`.
    void layout(const std::string& text, float cx, float cy, float px, engine::Color c, std::vector<UiVertex>& out) const;
    // The atlas texel that is solid white, for flat quads.
    float solidU() const { return (kAtlasW - 2) / float(kAtlasW); }
    float solidV() const { return (kAtlasH - 2) / float(kAtlasH); }

private:
    std::vector<unsigned char> atlas_;
    std::vector<unsigned char> chars_;  // stbtt_bakedchar data
};

}  // namespace render
