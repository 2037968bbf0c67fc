#pragma once
#include "windows/XwdPicture.h"

#include <string>

/// What the dark text of a window picture is made of: its upright stems (short, thin, dark runs in
/// a column) and how many of them end in a foot at the bottom, a short bar reaching out on both
/// sides, as a serif typeface's i, l, n, m, r and h do and a sans-serif one's do not.
struct TextStrokes {
    int textPixels = 0;
    int stems = 0;
    int footedStems = 0;

    /// Enough stems to judge by, and hardly any footed: the main window in Tahoma has none of about
    /// 250, in the serif face Wine falls back to about one in seven.
    bool LooksSansSerif() const { return stems >= 40 && footedStems * 20 < stems; }
    std::string Describe() const;
};

TextStrokes MeasureTextStrokes(const XwdPicture& picture);
