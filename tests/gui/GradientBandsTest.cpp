#include "ui/GradientBands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GradientBands, TransitionIsDrawnInOneBandPerColourStep) {
    const std::vector<Rgb> colours = {{100, 100, 200}, {0, 0, 200}};
    const std::vector<GradientBand> bands = ComputeGradientBands(colours, 400);
    ASSERT_EQ(bands.size(), 100u);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].begin, int(4 * i));
        EXPECT_EQ(bands[i].end, int(4 * i + 4));
        EXPECT_EQ(bands[i].colour, (Rgb{100 - int(i), 100 - int(i), 200}));
    }
}

TEST(GradientBands, BandCountIsLimitedByPixelsAndPalette) {
    const std::vector<Rgb> colours = {{0, 0, 0}, {255, 10, 0}};
    // More colour steps than pixels: one band per pixel, the last ending at the length.
    const auto narrow = ComputeGradientBands(colours, 50);
    ASSERT_EQ(narrow.size(), 50u);
    EXPECT_EQ(narrow.back().end, 50);
    EXPECT_EQ(narrow[49].colour.red, 49 * 255 / 50);
    // Uneven bands: the last one ends exactly at n.
    const auto wide = ComputeGradientBands(colours, 1000, 236);
    ASSERT_EQ(wide.size(), 236u);
    EXPECT_EQ(wide.front().begin, 0);
    EXPECT_EQ(wide.back().end, 1000);
    for (std::size_t i = 1; i < wide.size(); ++i)
        EXPECT_EQ(wide[i].begin, wide[i - 1].end);
}

TEST(GradientBands, EqualColoursAndSingleColoursAreOneBand) {
    const std::vector<Rgb> same = {{10, 20, 30}, {10, 20, 30}};
    const auto bands = ComputeGradientBands(same, 300);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].end, 300);
    const std::vector<Rgb> one = {{1, 2, 3}};
    ASSERT_EQ(ComputeGradientBands(one, 77).size(), 1u);
    EXPECT_TRUE(ComputeGradientBands(one, 0).empty());
    // Three colours share the length: two transitions of 150 pixels.
    const std::vector<Rgb> three = {{0, 0, 0}, {3, 0, 0}, {0, 0, 0}};
    const auto split = ComputeGradientBands(three, 300);
    ASSERT_EQ(split.size(), 6u);
    EXPECT_EQ(split[3].begin, 150);
    EXPECT_EQ(split[3].colour.red, 3);
    EXPECT_EQ(split[5].colour.red, 1); // 3 + 2 * (0 - 3) / 3, truncated toward zero
}

TEST(BarLength, CoversThePositionsShareOfTheWidth) {
    EXPECT_EQ(BarLength(400, 500, 0, 1000), 200);
    EXPECT_EQ(BarLength(400, 0, 0, 1000), 0);
    EXPECT_EQ(BarLength(400, 1000, 0, 1000), 400);
    EXPECT_EQ(BarLength(333, 1, 0, 3), 111);
    EXPECT_EQ(BarLength(400, 5, 5, 5), 0); // an empty range draws no bar and divides by nothing
    EXPECT_EQ(BarLength(1920, 524288, 0, 524288), 1920);
    EXPECT_EQ(BarLength(1920, 0, -2147483647 - 1, 2147483647), 960); // no overflow at the ends
}

} // namespace
