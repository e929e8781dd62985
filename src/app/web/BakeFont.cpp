// ns_bake_font TTF ATLAS: bakes the game's glyphs from a TrueType font into the atlas file
// the browser version reads, with the game's own baking code. Run by the browser build
// (under node) on Debian's DejaVu Sans Bold.
#include <cstdio>
#include <string>

#include "render/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ns_bake_font TTF ATLAS\n");
        return 2;
    }
    render::Font font;
    std::string problem;
    if (!font.load(argv[1], problem, render::Font::Letters::ascii) || !font.save(argv[2], problem)) {
        std::fprintf(stderr, "ns_bake_font: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
