// The font the game draws its texts with: baked from Debian's DejaVu Sans Bold or read as a
// ready-baked atlas, and refused with a message when the file is no usable font.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../unit/TempDir.h"
#include "render/Font.h"

namespace {
const char* kTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

TEST(Font, AnAtlasReadsBackAsBakedAndCharactersOutsideItDrawAsQuestionMarks) {
    TempDir dir;
    render::Font baked, read;
    std::string problem;
    ASSERT_TRUE(baked.load(kTtf, problem)) << problem;
    ASSERT_TRUE(baked.save((dir.path / "font.atlas").string(), problem)) << problem;
    ASSERT_TRUE(read.load((dir.path / "font.atlas").string(), problem)) << problem;
    EXPECT_EQ(read.atlas(), baked.atlas());
    EXPECT_EQ(read.measure("Score 12", 40), baked.measure("Score 12", 40));
    // A byte outside the baked set is drawn as '?': "é" is two bytes, an emoji four.
    EXPECT_EQ(read.measure("\xc3\xa9", 40), read.measure("??", 40));
    EXPECT_EQ(read.measure("\xf0\x9f\x98\x80", 40), read.measure("????", 40));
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
    std::string wide = atlas;
    wide[8] = 7;  // a width this game does not bake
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
