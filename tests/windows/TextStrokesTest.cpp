/*
 * Checks the stroke measure against two stored pictures of a label, one per typeface, and that
 * unreadable pictures throw.
 */
#include "windows/TextStrokes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TextStrokes, TellsTheSerifFallbackFromTahoma) {
    const TextStrokes serif =
        MeasureTextStrokes(XwdPicture::Read(TESSALAND_WINDOW_PICTURES "/label-serif.xwd"));
    // Too few stems also make LooksSansSerif false, so the count comes first. With 40 stems, two
    // footed ones are enough for false.
    EXPECT_GE(serif.stems, 40) << serif.Describe();
    EXPECT_FALSE(serif.LooksSansSerif()) << serif.Describe();
    const TextStrokes tahoma =
        MeasureTextStrokes(XwdPicture::Read(TESSALAND_WINDOW_PICTURES "/label-tahoma.xwd"));
    EXPECT_TRUE(tahoma.LooksSansSerif()) << tahoma.Describe();
}

TEST(XwdPicture, RefusesWhatIsNotAPicture) {
    EXPECT_THROW(XwdPicture::Read(TESSALAND_WINDOW_PICTURES "/README.md"), std::runtime_error);
    EXPECT_THROW(XwdPicture::Read(TESSALAND_WINDOW_PICTURES "/no-such-file.xwd"), std::runtime_error);
}

} // namespace
