// The game on real screens: phones from 9:16 to 9:21 in device pixels, a tablet, a desktop,
// landscape, and phones with notches and rounded corners. The interface stays inside the
// safe area, its controls can be tapped where they are drawn, a swipe is as long on every
// screen, and the desktop's links reach the URL handler as one argument without a shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "GameProcess.h"
#include "TempDir.h"
#include "platform/Links.h"

using fixture::GameProcess;

namespace {

struct ScreenShape {
    const char* name;
    int w, h;
    engine::Insets safe;
};

const ScreenShape kScreens[] = {
    {"design 1080x1920", 1080, 1920, {}},
    {"phone 1170x2532 with a notch and a home bar", 1170, 2532, {0, 102, 0, 141}},
    {"small phone 720x1280", 720, 1280, {}},
    {"9:21 phone 1080x2520", 1080, 2520, {0, 60, 0, 90}},
    {"tablet 1536x2048", 1536, 2048, {}},
    {"desktop 1280x720", 1280, 720, {}},
    {"phone on its side 2532x1170, notch on the left", 2532, 1170, {141, 63, 141, 0}},
    {"phone 1170x2340 (address bar shown)", 1170, 2340, {}},
};

bool within(const engine::ScreenRect& in, const engine::ScreenRect& out) {
    const float e = 0.5f;
    return in.x0 >= out.x0 - e && in.y0 >= out.y0 - e && in.x1 <= out.x1 + e && in.y1 <= out.y1 + e;
}

struct OnScreen : GameProcess {
    explicit OnScreen(const ScreenShape& s) : GameProcess("city-calm") {
        engine->setScreenSize(s.w, s.h);
        engine->setSafeArea(s.safe);
        frames(1);
    }
    // Every button a player could tap now (those under `within` when a pop-up covers the
    // rest): inside the interface's area, and a tap at its centre reaches it.
    void everyButtonReachable(const std::string& where, const std::string& under = "") {
        engine::UiArea area = engine->uiArea();
        int seen = 0;
        for (auto* b : engine->findComponents<engine::Button>()) {
            if (!b->object().active() || !b->interactable() || b->object().path().rfind(under, 0) != 0) continue;
            engine::ScreenRect r = engine::UiEvents::screenRect(b->object());
            EXPECT_TRUE(within(r, area.rect)) << where << ": " << b->object().path() << " leaves the safe area";
            float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
            EXPECT_EQ(engine::UiEvents::hit(*engine, x, y), b) << where << ": " << b->object().path();
            ++seen;
        }
        EXPECT_GT(seen, 0) << where;
    }
    bool swipeRight(float dx) {
        float cx = engine->screenWidth() / 2.0f, cy = engine->screenHeight() / 2.0f;
        engine->pointer().queue({engine::PointerEvent::Down, cx, cy});
        frames(1);
        engine->pointer().queue({engine::PointerEvent::Up, cx + dx, cy});
        frames(1);
        bool moved = state::MovmentBtns.MoveRightNow;
        frames(30);
        return moved;
    }
};

}  // namespace

TEST(Viewport, TheInterfaceFillsTheSafeAreaWithTheDesignOfItsShape) {
    for (const ScreenShape& s : kScreens) {
        engine::UiArea a = engine::UiArea::of(s.w, s.h, s.safe);
        engine::ScreenRect safe{s.safe.left, s.safe.bottom, s.w - s.safe.right, s.h - s.safe.top};
        float sw = safe.x1 - safe.x0, sh = safe.y1 - safe.y0;
        // All of the safe area, either way up.
        EXPECT_FLOAT_EQ(a.rect.y0, safe.y0) << s.name;
        EXPECT_FLOAT_EQ(a.rect.y1, safe.y1) << s.name;
        EXPECT_FLOAT_EQ(a.rect.x0, safe.x0) << s.name;
        EXPECT_FLOAT_EQ(a.rect.x1, safe.x1) << s.name;
        EXPECT_EQ(a.landscape, sw > sh) << s.name;
        // The design fits: 1080 x 1920 upright, 1920 x 1150 on its side; its width or its
        // height fills the area, neither overflows.
        float w = (a.landscape ? 1920 : 1080) * a.scale, h = (a.landscape ? 1150 : 1920) * a.scale;
        EXPECT_LE(w, a.rect.x1 - a.rect.x0 + 1e-3) << s.name;
        EXPECT_LE(h, a.rect.y1 - a.rect.y0 + 1e-3) << s.name;
        EXPECT_TRUE(std::abs(w - (a.rect.x1 - a.rect.x0)) < 1e-2 || std::abs(h - (a.rect.y1 - a.rect.y0)) < 1e-2) << s.name;
    }
}

TEST(Viewport, InsetsThatWouldSwallowTheScreenAreNotBelieved) {
    engine::UiArea a = engine::UiArea::of(1000, 2000, {-50, 5000, 900, 1e9f});
    EXPECT_GE(a.rect.x0, 0);
    EXPECT_GT(a.rect.x1 - a.rect.x0, 400);
    EXPECT_GT(a.rect.y1 - a.rect.y0, 900);
    EXPECT_GT(a.scale, 0);
}

TEST(Viewport, EveryControlIsInsideTheSafeAreaAndTappableWhereItIsDrawn) {
    for (const ScreenShape& s : kScreens) {
        OnScreen g(s);
        g.everyButtonReachable(std::string(s.name) + ", menu");
        ASSERT_TRUE(g.click("UI/Menu/MainMenuBtns/PlayBtn"));
        g.frames(1);
        g.everyButtonReachable(std::string(s.name) + ", play pop-up", "UI/PlayPopUp/");
        g.click("UI/PlayPopUp/StartBtn");
        g.frames(2);
        g.everyButtonReachable(std::string(s.name) + ", run");
    }
}

TEST(Viewport, ASwipeOfFifteenPercentOfTheWidthIsEnoughOnEveryScreenAndATwelfthIsNot) {
    for (const ScreenShape& s : kScreens) {
        OnScreen g(s);
        g.startRun();
        g.frames(30);
        // The phone's width, held either way up: the shorter side of the interface.
        engine::ScreenRect area = g.engine->uiArea().rect;
        float width = std::min(area.x1 - area.x0, area.y1 - area.y0);
        EXPECT_FALSE(g.swipeRight(width / 12)) << s.name;
        EXPECT_TRUE(g.swipeRight(width * 0.15f)) << s.name;
    }
}

TEST(Links, TheDesktopHandlerGetsTheLinkAsItsOneArgumentWithoutAShell) {
    TempDir dir;
    std::string out = (dir.path / "args").string();
    std::string handler = (dir.path / "handler").string();
    {
        std::ofstream h(handler);
        h << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; } > '" << out << ".tmp' && mv '" << out << ".tmp' '" << out
          << "'\n";
    }
    chmod(handler.c_str(), 0755);
    const std::string link = "https://example.org/p?a=1&b=$(touch pwned);c='2' d";
    ASSERT_TRUE(platform::openWithHandler(handler, link));
    std::string text;
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    EXPECT_EQ(text, "1\n" + link + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(platform::openWithHandler((dir.path / "no-such-handler").string(), link));
}
