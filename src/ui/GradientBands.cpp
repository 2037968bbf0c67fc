/*
 * Cuts a stretch of pixels into bands of uniform colour and works out how far a bar reaches into
 * its control. ComputeGradientBands gives each pair of neighbouring colours its own stretch, and
 * AddTransition splits that stretch, so the bands follow one another from 0 to length without gap
 * or overlap.
 */
#include "ui/GradientBands.h"

#include <algorithm>
#include <cstdlib>

namespace {

void AddTransition(std::vector<GradientBand>& bands, int offset, int n, Rgb c1, Rgb c2, int maxBands) {
    int s = std::max({std::abs(c2.red - c1.red), std::abs(c2.green - c1.green), std::abs(c2.blue - c1.blue)});
    s = std::min(s, n);
    if (maxBands > 0)
        s = std::min(s, maxBands);
    // Two equal colours have no component difference; one band still has to cover the stretch, and
    // s is a divisor below.
    s = std::max(s, 1);
    for (int i = 0; i < s; ++i) {
        GradientBand band;
        // Each end uses the same formula as the next begin: n = 10 and s = 3 give 0-3, 3-6 and
        // 6-10.
        band.begin = offset + static_cast<int>(std::int64_t(i) * n / s);
        band.end = offset + (i + 1 == s ? n : static_cast<int>(std::int64_t(i + 1) * n / s));
        band.colour = {c1.red + i * (c2.red - c1.red) / s, c1.green + i * (c2.green - c1.green) / s,
                       c1.blue + i * (c2.blue - c1.blue) / s};
        bands.push_back(band);
    }
}

} // namespace

std::vector<GradientBand> ComputeGradientBands(std::span<const Rgb> colours, int length, int maxBands) {
    std::vector<GradientBand> bands;
    if (colours.empty() || length <= 0)
        return bands;
    if (colours.size() == 1) {
        bands.push_back({0, length, colours.front()});
        return bands;
    }
    const int transitions = static_cast<int>(colours.size()) - 1;
    for (int t = 0; t < transitions; ++t) {
        const int begin = static_cast<int>(std::int64_t(t) * length / transitions);
        const int end = static_cast<int>(std::int64_t(t + 1) * length / transitions);
        // With more transitions than pixels some stretches are empty: 4 over 2 pixels give 0-0,
        // 0-1, 1-1 and 1-2.
        if (end > begin)
            AddTransition(bands, begin, end - begin, colours[std::size_t(t)], colours[std::size_t(t + 1)],
                          maxBands);
    }
    return bands;
}

int BarLength(int width, std::int32_t position, std::int32_t lower, std::int32_t upper) {
    if (upper <= lower || width <= 0)
        return 0;
    // The difference of two 32-bit bounds can exceed 32 bits, hence the wider type.
    const std::int64_t covered =
        std::int64_t(width) * (std::int64_t(position) - lower) / (std::int64_t(upper) - lower);
    return static_cast<int>(std::clamp<std::int64_t>(covered, 0, width));
}
