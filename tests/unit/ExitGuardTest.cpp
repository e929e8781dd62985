// A test that leaves the program through exit() (a quit path of the code under test) has not
// finished: without this guard the program ended with status 0, so CTest counted the test
// passed whatever it had found wrong, and a sanitized shard skipped the tests after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

const bool exitGuardInstalled = [] {
    std::atexit([] {
        if (const auto* t = ::testing::UnitTest::GetInstance()->current_test_info()) {
            std::fprintf(stderr, "%s.%s left the program through exit() before it ended\n", t->test_suite_name(),
                         t->name());
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
    return true;
}();

}  // namespace

// Run on its own by CTest as `exit_guard`, which expects it to fail: a failed check, then exit(0).
TEST(ExitGuard, DISABLED_AnExitInATestFailsTheProgram) {
    EXPECT_TRUE(exitGuardInstalled);
    ADD_FAILURE() << "a check that failed before the exit";
    std::exit(0);
}
