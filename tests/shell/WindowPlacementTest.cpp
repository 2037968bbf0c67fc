// Where the main window opens again: the saved place, unless no screen shows its title bar any more.
#include "shell/WindowPlacement.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(WindowPlacementTest, ASavedPlaceIsKeptOnTheScreensAndPulledBackWhenItLeftThem) {
    // Side by side: the second screen covers x from 1920 to 3199 and is 56 pixels lower in height.
    const std::array<ScreenRect, 2> screens{ScreenRect{0, 0, 1920, 1080}, ScreenRect{1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        ScreenRect saved;
        std::optional<ScreenRect> placed;
    };
    for (const Case& c : {
             Case{"none saved", {0, 0, 0, 0}, std::nullopt},
             Case{"on the first screen", {100, 80, 800, 500}, ScreenRect{100, 80, 800, 500}},
             Case{"on the second screen", {2000, 100, 800, 500}, ScreenRect{2000, 100, 800, 500}},
             Case{"smaller than the smallest", {100, 80, 300, 200}, ScreenRect{100, 80, 776, 366}},
             Case{"partly off the right edge, title bar on screen",
                  {3000, 100, 800, 500},
                  ScreenRect{3000, 100, 800, 500}},
             Case{"on a screen that has gone", {4000, 200, 800, 500}, ScreenRect{1120, 200, 800, 500}},
             Case{"above every screen", {300, -400, 800, 500}, ScreenRect{300, 0, 800, 500}},
             Case{"larger than its screen", {-50, -50, 4000, 3000}, ScreenRect{0, 0, 1920, 1080}},
         }) {
        // 776 by 366 is the smallest size, so a saved 300 by 200 grows to it. A window at x 4000
        // lies on neither screen and moves to the first one's right edge, 1920 - 800 = 1120,
        // keeping y 200. At x 3000 only 200 of its 800 columns are visible, yet it stays.
        EXPECT_EQ(WindowPlacement::PlaceOnScreens(c.saved, 776, 366, screens), c.placed) << c.what;
    }
    // Without any screen known the saved place stands.
    EXPECT_EQ(WindowPlacement::PlaceOnScreens({5000, 5000, 800, 500}, 776, 366, {}),
              (ScreenRect{5000, 5000, 800, 500}));
}

} // namespace
