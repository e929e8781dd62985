// The font the game draws its texts with: baked from Debian's DejaVu Sans Bold or read as a
// ready-baked atlas, and refused with a message when the file is no usable font.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "../unit/TempDir.h"
#include "engine/Utf8.h"
#include "render/Font.h"
#include "scene/SaveNotice.h"

namespace {
const char* kTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The quads of a line: what the renderer draws of it.
std::vector<render::UiVertex> quads(const render::Font& f, const std::string& text) {
    std::vector<render::UiVertex> out;
    f.layout(text, 500, 300, 40, {1, 1, 1, 1}, out);
    return out;
}
bool same(const std::vector<render::UiVertex>& a, const std::vector<render::UiVertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].u != b[i].u || a[i].v != b[i].v) return false;
    return true;
}
const std::string kReplacement = "\xef\xbf\xbd";  // U+FFFD
}  // namespace

// Texts are drawn as characters, not bytes: every letter of the Latin-1 Supplement, Latin
// Extended-A, Greek and Cyrillic, the accents written after a letter and the signs a keyboard
// types into a name that the font has with its own glyph, anything else (a
// character not baked, a control, a byte that is no character) as one replacement sign per
// broken piece, never two signs and never half a letter. The atlas read back draws the same.
TEST(Font, EveryLetterOfTheAlphabetsDrawsAsItselfAndAnythingElseAsOneReplacementSign) {
    TempDir dir;
    render::Font baked, read;
    std::string problem;
    ASSERT_TRUE(baked.load(kTtf, problem)) << problem;
    ASSERT_TRUE(baked.save((dir.path / "font.atlas").string(), problem)) << problem;
    ASSERT_TRUE(read.load((dir.path / "font.atlas").string(), problem)) << problem;
    EXPECT_EQ(read.atlas(), baked.atlas());
    struct Case {
        const char* what;
        std::string text;
        std::string drawnAs;  // the valid text it draws exactly as
        int characters;
    };
    const std::string r = kReplacement;
    const std::vector<Case> cases = {
        {"ASCII", "Score 12", "Score 12", 8},
        {"German", "Gr\xc3\xb6\xc3\x9f" "e \xc3\x9c" "bung", "Gr\xc3\xb6\xc3\x9f" "e \xc3\x9c" "bung", 11},
        {"French", "\xc3\x87" "a c\xc3\xb4t\xc3\xa9 \xc5\x92uvre", "\xc3\x87" "a c\xc3\xb4t\xc3\xa9 \xc5\x92uvre", 13},
        {"Turkish", "\xc4\xb0\xc4\xb1\xc5\x9e\xc5\x9f\xc4\x9e\xc4\x9f", "\xc4\xb0\xc4\xb1\xc5\x9e\xc5\x9f\xc4\x9e\xc4\x9f", 6},
        {"Greek", "\xce\x91\xcf\x81\xce\xb9\xce\xb8\xce\xbc\xce\xbf\xce\xaf", "\xce\x91\xcf\x81\xce\xb9\xce\xb8\xce\xbc\xce\xbf\xce\xaf", 7},
        {"Russian", "\xd0\xa1\xd1\x87\xd1\x91\xd1\x82 \xd0\x81\xd0\xb6", "\xd0\xa1\xd1\x87\xd1\x91\xd1\x82 \xd0\x81\xd0\xb6", 7},
        {"Ukrainian", "\xd2\x90\xd0\x87\xd1\x97\xd0\x84", "\xd2\x90\xd0\x87\xd1\x97\xd0\x84", 4},
        {"Greek and Russian written decomposed (each accent after its letter)", "\xce\xb5\xcc\x81 \xd0\x98\xcc\x86 e\xcc\x88",
         "\xce\xb5\xcc\x81 \xd0\x98\xcc\x86 e\xcc\x88", 8},
        {"Ukrainian apostrophes and the numero sign", "\xd0\xbc\xe2\x80\x99\xd1\x8f \xd0\xbc\xca\xbc\xd1\x8f \xe2\x84\x96" "2",
         "\xd0\xbc\xe2\x80\x99\xd1\x8f \xd0\xbc\xca\xbc\xd1\x8f \xe2\x84\x96" "2", 10},
        {"dashes, quotes and the ellipsis", "\xe2\x80\x93\xe2\x80\x94\xe2\x80\x9e\xe2\x80\x9c\xe2\x80\xa6",
         "\xe2\x80\x93\xe2\x80\x94\xe2\x80\x9e\xe2\x80\x9c\xe2\x80\xa6", 5},
        {"Japanese (not baked)", "\xe6\x97\xa5\xe6\x9c\xac", r + r, 2},
        {"a Greek place no letter has", "\xce\xb1\xcd\xb8", "\xce\xb1" + r, 2},
        {"between the blocks (an IPA letter)", "\xc9\x90", r, 1},
        {"an emoji", "a\xf0\x9f\x98\x80" "b", "a" + r + "b", 3},
        {"a letter not baked (the euro sign)", "5\xe2\x82\xac", "5" + r, 2},
        {"a lead byte alone at the end", "ab\xc3", "ab" + r, 3},
        {"a lead byte before a letter", "\xc3" "A", r + "A", 2},
        {"a three-byte letter cut short", "\xe2\x82" "x", r + "x", 2},
        {"two stray bytes", "\xff\xfe", r + r, 2},
        {"a Latin-1 byte", "caf\xe9", "caf" + r, 4},
        {"an overlong slash", "\xc0\xaf", r + r, 2},
        {"a surrogate", "\xed\xa0\x80", r + r + r, 3},
        {"a control", "a\tb", "a" + r + "b", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read.measure(c.text, 40), baked.measure(c.text, 40));
        EXPECT_TRUE(same(quads(read, c.text), quads(baked, c.text)));
        EXPECT_EQ(quads(read, c.text).size(), 6u * c.characters) << "a quad a character";
        EXPECT_EQ(read.measure(c.text, 40), read.measure(c.drawnAs, 40));
        EXPECT_TRUE(same(quads(read, c.text), quads(read, c.drawnAs)));
    }
    // Each letter has a glyph of its own: not the replacement sign's, and no two alike (the
    // Latin letters all; of Greek and Cyrillic, the modern alphabets' letters at least).
    const auto sign = quads(read, r);
    std::vector<std::vector<render::UiVertex>> seen;
    const render::Font::Block kAlphabets[] = {{0xA1, 0x17F},   {0x2BC, 0x2BC},   {0x300, 0x308},   {0x386, 0x386},
                                              {0x388, 0x38A},   {0x38C, 0x38C},   {0x38E, 0x3A1},   {0x3A3, 0x3CE},
                                              {0x400, 0x45F},   {0x490, 0x491},   {0x2013, 0x2014}, {0x2018, 0x201E},
                                              {0x2026, 0x2026}, {0x2116, 0x2116}};
    for (const render::Font::Block& b : kAlphabets)
        for (char32_t c = b.first; c <= b.last; ++c) {
            if (c == 0xAD) continue;  // the soft hyphen, drawn as nothing
            std::string letter;
            engine::utf8::append(letter, c);
            auto q = quads(read, letter);
            EXPECT_NE(read.glyphOf(c), render::Font::kReplacementGlyph) << std::hex << static_cast<int>(c);
            EXPECT_NE(baked.glyphOf(c), render::Font::kReplacementGlyph) << std::hex << static_cast<int>(c);
            EXPECT_FALSE(same(q, sign)) << std::hex << static_cast<int>(c);
            for (const auto& other : seen) EXPECT_FALSE(same(q, other)) << std::hex << static_cast<int>(c);
            seen.push_back(q);
        }
    // An accent written after its letter is drawn over it and takes no room of its own.
    EXPECT_EQ(read.measure("e\xcc\x81", 40), read.measure("e", 40));
    EXPECT_EQ(read.measure("\xce\xb5\xcc\x81", 40), read.measure("\xce\xb5", 40));
    // The blocks' places the font has no letter for look up the sign.
    for (char32_t c : {char32_t{0x378}, char32_t{0x380}, char32_t{0x3A2}})
        EXPECT_EQ(read.glyphOf(c), render::Font::kReplacementGlyph) << std::hex << static_cast<int>(c);
    // ASCII as it always was: the same glyph under the same place in the atlas.
    EXPECT_EQ(read.glyphOf('A'), 'A' - 32);
}

// The browser's atlas holds ASCII and the replacement sign only, and is as tall as they need:
// ASCII draws there exactly as in the desktop's atlas (the same places on the screen, the
// same texels under them), every other character as the one replacement sign.
TEST(Font, TheAsciiAtlasDrawsAsciiAsTheLatinOneAndAnythingElseAsTheReplacementSign) {
    TempDir dir;
    render::Font latin, baked, ascii;
    std::string problem;
    ASSERT_TRUE(latin.load(kTtf, problem)) << problem;
    ASSERT_TRUE(baked.load(kTtf, problem, render::Font::Letters::ascii)) << problem;
    ASSERT_TRUE(baked.save((dir.path / "ascii.atlas").string(), problem)) << problem;
    ASSERT_TRUE(ascii.load((dir.path / "ascii.atlas").string(), problem)) << problem;
    EXPECT_EQ(ascii.letters(), render::Font::Letters::ascii);
    EXPECT_EQ(ascii.atlas(), baked.atlas());
    // The desktop's: as tall as its letters need, within what every GL ES 2 device takes.
    EXPECT_EQ(latin.atlasHeight(), render::Font::kAtlasMostH);
    EXPECT_LE(ascii.atlasHeight(), 256) << "an eighth of the desktop's atlas at most";
    EXPECT_EQ(ascii.atlas().size(), std::size_t(ascii.atlasWidth()) * ascii.atlasHeight());
    // The texels a text's quads cover, and where on the screen they go.
    struct Texel {
        float x, y;
        int u, v;
    };
    auto texels = [](const render::Font& f, const std::string& text) {
        std::vector<Texel> out;
        for (const render::UiVertex& q : quads(f, text))
            out.push_back({q.x, q.y, static_cast<int>(q.u * f.atlasWidth() + 0.5f),
                           static_cast<int>(q.v * f.atlasHeight() + 0.5f)});
        return out;
    };
    auto sameTexels = [](const std::vector<Texel>& a, const std::vector<Texel>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].u != b[i].u || a[i].v != b[i].v) return false;
        return true;
    };
    std::string printable;
    for (char c = 32; c < 127; ++c) printable += c;
    for (const std::string& text : {printable, std::string("Score 12  x 7 = ?"), std::string("Progress can't be saved")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ascii.measure(text, 40), latin.measure(text, 40));
        EXPECT_TRUE(sameTexels(texels(ascii, text), texels(latin, text)));
    }
    // Every glyph's texels (with the texel of padding around it) hold the same alpha.
    for (char c = 33; c < 127; ++c) {
        const auto a = texels(ascii, std::string(1, c)), l = texels(latin, std::string(1, c));
        ASSERT_EQ(a.size(), 6u);
        for (int v = a[2].v - 1; v <= a[0].v; ++v)
            for (int u = a[0].u - 1; u <= a[1].u; ++u)
                ASSERT_EQ(ascii.atlas()[std::size_t(v) * ascii.atlasWidth() + u],
                          latin.atlas()[std::size_t(v) * latin.atlasWidth() + u])
                    << c << " at " << u << "," << v;
    }
    // The flat quads' corner is solid in both.
    auto solid = [](const render::Font& f) {
        const int u = static_cast<int>(f.solidU() * f.atlasWidth()), v = static_cast<int>(f.solidV() * f.atlasHeight());
        return f.atlas()[std::size_t(v) * f.atlasWidth() + u] == 255 &&
               f.atlas()[std::size_t(v - 1) * f.atlasWidth() + u - 1] == 255;
    };
    EXPECT_TRUE(solid(ascii));
    EXPECT_TRUE(solid(latin));
    // Anything else: one replacement sign a character, drawn as the desktop draws that sign.
    const std::string r = kReplacement;
    EXPECT_EQ(ascii.measure(r, 40), latin.measure(r, 40));
    for (const std::string& text : {std::string("Gr\xc3\xb6\xc3\x9f" "e"), std::string("\xc5\x92uvre"),
                                    std::string("a\xf0\x9f\x98\x80" "b"), std::string("caf\xe9"), std::string("a\tb")}) {
        SCOPED_TRACE(text);
        std::string drawnAs;
        for (std::size_t at = 0; at < text.size();) {
            const char32_t c = engine::utf8::next(text, at);
            if (c >= 32 && c < 127) drawnAs += static_cast<char>(c);
            else drawnAs += r;
        }
        EXPECT_TRUE(same(quads(ascii, text), quads(ascii, drawnAs)));
        EXPECT_EQ(ascii.measure(text, 40), ascii.measure(drawnAs, 40));
    }
    for (const render::Font::Block& b : render::Font::kBlocks)
        for (char32_t c = b.first; c <= b.last; ++c) EXPECT_EQ(ascii.glyphOf(c), render::Font::kReplacementGlyph);
}

// Every way the file can be unusable is refused with a message, never taken as a font of
// blank glyphs.
TEST(Font, AFileThatIsNoFontIsRefusedWithAMessage) {
    TempDir dir;
    render::Font good;
    std::string problem;
    ASSERT_TRUE(good.load(kTtf, problem));
    ASSERT_TRUE(good.save((dir.path / "good.atlas").string(), problem));
    std::string atlas = slurp((dir.path / "good.atlas").string()), ttf = slurp(kTtf);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string wide = atlas, tall = atlas, odd = atlas, glyphs = atlas;
    wide[8] = 7;  // a width this game does not bake
    tall[13] = 4;  // a height that does not match its texels (1024 rows)
    odd[12] = 1;  // a height that is no power of two
    glyphs[20] = 5;  // a count of glyphs this game does not bake
    const Case cases[] = {
        {"empty", ""},
        {"a few bytes", "garbage!garbage!garbage!"},
        {"a page of text", "<html><body>Not found</body></html>\n"},
        {"a font's first bytes", ttf.substr(0, 12)},
        {"a font cut short", ttf.substr(0, 64)},
        {"an atlas's mark only", atlas.substr(0, 8)},
        {"an atlas cut short", atlas.substr(0, atlas.size() - 1)},
        {"an atlas too long", atlas + "x"},
        {"an atlas of another width", wide},
        {"an atlas of another height", tall},
        {"an atlas of a height no power of two", odd},
        {"an atlas of other glyphs", glyphs},
    };
    for (const Case& c : cases) {
        put((dir.path / "bad").string(), c.bytes);
        render::Font f;
        std::string why;
        EXPECT_FALSE(f.load((dir.path / "bad").string(), why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    render::Font f;
    std::string why;
    EXPECT_FALSE(f.load(dir.path.string(), why)) << "a folder";
    EXPECT_FALSE(why.empty());
}

namespace {
std::size_t occurrences(const std::string& s, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
    return n;
}
}  // namespace

// The menu's save notice names the folder: whatever the folder is called, the notice keeps
// the words around it, shortens it once in its middle between two whole characters, and two
// lines of the interface's smallest text (38 of the design) hold it in the strip.
TEST(SaveNotice, AnyFolderIsShortenedOnceInItsMiddleAndFitsTwoLinesOfTheSmallestText) {
    render::Font font;
    std::string problem;
    ASSERT_TRUE(font.load(kTtf, problem)) << problem;
    struct Folder {
        const char* what;
        std::string folder;
        bool letters;  // every character has a glyph of its own (no emoji, no broken bytes)
        bool narrow = true;  // letters of a common width: the shortened notice fits as it is
    };
    const std::vector<Folder> folders = {
        {"ASCII, short", "/home/ann/.local/share/numberstreet", true},
        {"spaces", "/home/ann/My Saved Games/Number Street Games/numberstreet", true},
        {"long ASCII", "/media/ann/usb-stick/backups/2026/december/family-laptop/games/numberstreet/saves", true},
        {"long, every word short", "/a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g/numberstreet",
         true},
        {"no spaces, wide letters", "/WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
         true, false},
        {"German", "/home/j\xc3\xbcrgen/Spielst\xc3\xa4nde/Gr\xc3\xb6\xc3\x9f" "e \xc3\x9c" "bung \xc3\xa4\xc3\xb6\xc3\xbc \xc3\x9f/numberstreet", true},
        {"French", "/home/fran\xc3\xa7oise/Donn\xc3\xa9" "es de l'\xc3\xa9l\xc3\xa8ve/\xc5\x92uvres compl\xc3\xa8tes/numberstreet",
         true},
        {"Turkish", "/home/\xc4\xb1\xc4\x9f" "d\xc4\xb1r/Oyun Kay\xc4\xb1tlar\xc4\xb1/\xc5\x9e\xc3\xbckr\xc3\xbc \xc3\x87" "a\xc4\x9flar/"
                    "\xc4\x9e\xc4\x9f\xc4\xb0\xc4\xb1\xc5\x9e\xc5\x9f/numberstreet", true},
        {"Russian", "/home/\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xb0/\xd0\xa1\xd0\xbe\xd1\x85\xd1\x80\xd0\xb0\xd0\xbd\xd1\x91\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5 \xd0\xb8\xd0\xb3\xd1\x80\xd1\x8b/\xd0\xa7\xd0\xb8\xd1\x81\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xb0\xd1\x8f \xd1\x83\xd0\xbb\xd0\xb8\xd1\x86\xd0\xb0 \xd0\xb4\xd0\xbb\xd1\x8f \xd0\xb2\xd1\x81\xd0\xb5\xd0\xb9 \xd1\x81\xd0\xb5\xd0\xbc\xd1\x8c\xd0\xb8/numberstreet", true},
        {"Greek", "/home/\xce\xb5\xce\xbb\xce\xad\xce\xbd\xce\xb7/\xce\x91\xcf\x80\xce\xbf\xce\xb8\xce\xb7\xce\xba\xce\xb5\xcf\x85\xce\xbc\xce\xad\xce\xbd\xce\xb1 \xcf\x80\xce\xb1\xce\xb9\xcf\x87\xce\xbd\xce\xaf\xce\xb4\xce\xb9\xce\xb1/\xce\x9f\xce\xb4\xcf\x8c\xcf\x82 \xcf\x84\xcf\x89\xce\xbd \xce\x91\xcf\x81\xce\xb9\xce\xb8\xce\xbc\xcf\x8e\xce\xbd \xce\xb3\xce\xb9\xce\xb1 \xcf\x8c\xce\xbb\xce\xb7 \xcf\x84\xce\xb7\xce\xbd \xce\xbf\xce\xb9\xce\xba\xce\xbf\xce\xb3\xce\xad\xce\xbd\xce\xb5\xce\xb9\xce\xb1/numberstreet", true},
        {"emoji", "/home/ann/\xf0\x9f\x8e\xae Spiele \xf0\x9f\x98\x80\xf0\x9f\x98\x80 und mehr Spiele/numberstreet", false},
        {"invalid bytes", "/home/ann/caf\xe9 \xff\xfe/numb\xc3r \xe2\x82/numberstreet and more words", false},
        {"from home", "~/Meine Spielst\xc3\xa4nde f\xc3\xbcr J\xc3\xbcrgen \xc3\x96zt\xc3\xbcrk/numberstreet", true},
    };
    struct Sentence {
        std::string before, file, after;
        bool roomy;  // the words around leave the place room in the strip's two lines
    };
    const std::vector<Sentence> sentences = {
        {"Progress can't be saved: permission denied on ", "/save.json", "", true},
        {"Progress can't be saved: not a directory on ", "", "", true},
        // Too long for the strip even without its place: the drawing cuts into its words too,
        // still once.
        {"The practice record could not be read (it is not JSON); it was kept as ", "/practice.json.unreadable-1",
         " and a new one is kept", false},
    };
    // The notice's strip at the design's scale: 1010 wide, of which the text takes 96 %.
    const float width = 1010 * 0.96f, smallest = 38;
    for (const Folder& f : folders)
        for (const Sentence& s : sentences) {
            SCOPED_TRACE(std::string(f.what) + ": " + s.before);
            const std::string status = s.before + f.folder + s.file + s.after;
            const std::string said = scene::SaveNotice::noticeText(status, {f.folder, "/elsewhere"});
            EXPECT_EQ(engine::utf8::valid(said), said) << "whole characters only";
            if (std::getenv("NS_SHOW_NOTICES")) std::printf("%s\n", said.c_str());
            // The words around the place stay; the place keeps its beginning and its end.
            ASSERT_EQ(said.rfind(s.before, 0), 0u) << said;
            ASSERT_GE(said.size(), s.after.size());
            EXPECT_EQ(said.substr(said.size() - s.after.size()), s.after) << said;
            const std::string place = engine::utf8::valid(f.folder + s.file);
            const std::string shown = said.substr(s.before.size(), said.size() - s.before.size() - s.after.size());
            if (shown.find("...") == std::string::npos) {
                EXPECT_EQ(shown, place);
                EXPECT_LE(engine::utf8::count(said), scene::SaveNotice::kSentenceMost);
            } else {
                // Cut in its middle: as much kept before the cut as after, give or take one. (A
                // kept end may itself begin or end with a dot: the cut is the "..." that splits
                // the place so.)
                bool cut = false;
                for (std::size_t dots = shown.find("..."); dots != std::string::npos && !cut;
                     dots = shown.find("...", dots + 1)) {
                    const std::string head = shown.substr(0, dots), tail = shown.substr(dots + 3);
                    const std::size_t h = engine::utf8::count(head), t = engine::utf8::count(tail);
                    cut = place.rfind(head, 0) == 0 && place.size() >= tail.size() &&
                          place.compare(place.size() - tail.size(), tail.size(), tail) == 0 && t <= h && h <= t + 1 &&
                          h + 3 + t >= scene::SaveNotice::kFolderLeast && h + 3 + t < engine::utf8::count(place);
                }
                EXPECT_TRUE(cut) << shown;
                EXPECT_LE(occurrences(shown, "..."), occurrences(place, "...") + 1) << shown;
            }
            // Drawn: two lines at most, each within the strip, at the smallest size and no
            // smaller, still one cut, and no broken character.
            float px = 0;
            const std::vector<std::string> lines = render::wrapText(font, said, width, smallest, smallest, 2, px);
            EXPECT_EQ(px, smallest);
            ASSERT_LE(lines.size(), 2u);
            std::string drawn;
            for (const std::string& l : lines) {
                EXPECT_LE(font.measure(l, px), width) << l;
                drawn += (drawn.empty() ? "" : " ") + l;
            }
            EXPECT_EQ(engine::utf8::valid(drawn), drawn) << drawn;
            EXPECT_LE(occurrences(drawn, "..."), occurrences(said, "...")) << drawn;
            if (s.roomy && f.narrow) EXPECT_EQ(drawn, said);
            if (s.roomy) {  // a wider cut, if any, in the place
                EXPECT_EQ(drawn.rfind(s.before, 0), 0u) << drawn;
                EXPECT_EQ(drawn.substr(drawn.size() - s.file.size()), s.file) << drawn;
            }
            if (f.letters) {
                EXPECT_EQ(occurrences(drawn, kReplacement), 0u) << drawn;
                // and every character drawn with a glyph of its own
                for (std::size_t at = 0; at < drawn.size();) {
                    const char32_t c = engine::utf8::next(drawn, at);
                    EXPECT_NE(font.glyphOf(c), render::Font::kReplacementGlyph) << std::hex << static_cast<int>(c);
                }
            } else EXPECT_LE(occurrences(drawn, kReplacement), occurrences(said, kReplacement)) << drawn;
        }
}

// A text the notice did not shorten still gets one cut, in the middle of its longest word.
TEST(SaveNotice, WhatStillDoesNotFitLosesTheMiddleOfItsLongestWordOnce) {
    render::Font font;
    std::string problem;
    ASSERT_TRUE(font.load(kTtf, problem)) << problem;
    for (const std::string word : {std::string(200, 'W'), std::string("\xc3\x9c").append(150, 'a') + "\xc3\x9f"}) {
        const std::string text = "Cannot save on " + word + " now";
        float px = 0;
        const auto lines = render::wrapText(font, text, 969.6f, 38, 38, 2, px);
        std::string drawn;
        for (const std::string& l : lines) drawn += (drawn.empty() ? "" : " ") + l;
        EXPECT_EQ(occurrences(drawn, "..."), 1u) << drawn;
        EXPECT_EQ(drawn.rfind("Cannot save on " + word.substr(0, 2), 0), 0u) << drawn;
        EXPECT_EQ(drawn.substr(drawn.size() - 6), word.substr(word.size() - 2) + " now") << drawn;
        EXPECT_EQ(engine::utf8::valid(drawn), drawn);
        for (const std::string& l : lines) EXPECT_LE(font.measure(l, px), 969.6f);
    }
}
