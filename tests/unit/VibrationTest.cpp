// Vibration: a short buzz on a coin and a longer one on a crash, only for a player who keeps
// the vibration switch on; nothing else buzzes.
#include <gtest/gtest.h>

#include "RunnerFixture.h"
#include "game/state/Preferences.h"

using fixture::RunnerRoad;

TEST(Vibration, ACoinAndACrashBuzzOnlyWhileThePreferenceIsOn) {
    struct Case {
        const char* tag;
        bool solid;
        int buzzes;
    };
    const Case cases[] = {{"Coins", false, 1}, {"RoadBlock", false, 1}, {"Obstecle", false, 1}, {"Obstecle", true, 1},
                          {"Sensor", false, 0},  {"QustionTime", false, 0}};
    for (bool on : {true, false}) {
        int coinMs = 0, crashMs = 0;
        for (const Case& c : cases) {
            RunnerRoad r;
            state::Preferences.vibration = on;
            r.world.frames(30);
            engine::Vibrator& v = r.world.engine.vibrator();
            std::uint64_t before = v.count();
            r.markerHere(c.tag, !c.solid);
            r.world.frames(1);
            EXPECT_EQ(v.count() - before, on ? static_cast<std::uint64_t>(c.buzzes) : 0u) << c.tag << (on ? " on" : " off");
            if (on && c.buzzes && std::string(c.tag) == "Coins") coinMs = v.last();
            if (on && c.buzzes && std::string(c.tag) == "RoadBlock") crashMs = v.last();
        }
        if (on) {
            EXPECT_GT(coinMs, 0);
            EXPECT_GT(crashMs, coinMs);  // a crash is felt more than a coin
        }
    }
}

TEST(Vibration, BuzzesNobodyTakesDoNotPileUp) {
    engine::Vibrator v;
    for (int i = 0; i < 1000; ++i) v.vibrate(i);
    std::vector<int> waiting = v.take();
    EXPECT_LE(waiting.size(), 8u);
    EXPECT_EQ(waiting.back(), 999);
    EXPECT_TRUE(v.take().empty());
    EXPECT_EQ(v.count(), 1000u);
}
