#include "windows/TextStrokes.h"

namespace {

constexpr int kDark = 96;    // text is drawn black on the dialog's light grey
constexpr int kInk = 200;    // a smoothed foot is a few light grey pixels
constexpr int kShortest = 5; // a stem of a lower-case letter at dialog size
constexpr int kLongest = 20; // longer runs are lines and frames, not letters

bool Dark(const XwdPicture& picture, int x, int y, int level = kDark) {
    return x >= 0 && y >= 0 && x < picture.width && y < picture.height && picture.At(x, y) < level;
}

} // namespace

std::string TextStrokes::Describe() const {
    return std::to_string(textPixels) + " text pixels, " + std::to_string(stems) + " stems, " +
           std::to_string(footedStems) + " of them footed";
}

TextStrokes MeasureTextStrokes(const XwdPicture& picture) {
    TextStrokes strokes;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            strokes.textPixels += Dark(picture, x, y) ? 1 : 0;

    for (int x = 0; x < picture.width; ++x) {
        int y = 0;
        while (y < picture.height) {
            if (!Dark(picture, x, y)) {
                ++y;
                continue;
            }
            const int top = y;
            while (Dark(picture, x, y))
                ++y;
            const int bottom = y - 1;
            const int length = y - top;
            // A stem one pixel wide (its left edge here, so each is counted once): light on both
            // sides half way up, and nothing dark right above or below it.
            const int middle = (top + bottom) / 2;
            const bool leftEdge = !Dark(picture, x - 1, middle);
            const bool thin = !Dark(picture, x + 1, middle) || !Dark(picture, x + 2, middle);
            const int width = Dark(picture, x + 1, middle) ? 2 : 1;
            if (length < kShortest || length > kLongest || !leftEdge || !thin || Dark(picture, x, top - 1))
                continue;
            ++strokes.stems;
            // A foot: the bottom row reaches at least two pixels out on either side, while the row
            // above it does not.
            const bool footLeft = Dark(picture, x - 1, bottom, kInk) && Dark(picture, x - 2, bottom, kInk) &&
                                  !Dark(picture, x - 2, bottom - 2, kInk);
            const bool footRight = Dark(picture, x + width, bottom, kInk) &&
                                   Dark(picture, x + width + 1, bottom, kInk) &&
                                   !Dark(picture, x + width + 1, bottom - 2, kInk);
            if (footLeft && footRight)
                ++strokes.footedStems;
        }
    }
    return strokes;
}
