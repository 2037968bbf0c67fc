#pragma once
#include <cstdint>
#include <span>
#include <vector>

/// A colour as its red, green and blue components.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// One band of uniform colour of the status bar's gradient: pixels [begin, end).
struct GradientBand {
    int begin = 0;
    int end = 0;
    Rgb colour;
};

/// The bands of a gradient laid over length pixels: the colours share the length equally, each
/// transition of n pixels drawn as s bands with s the largest component difference, at most n (and
/// at most maxBands) and at least 1. A single colour is one band over the whole length.
std::vector<GradientBand> ComputeGradientBands(std::span<const Rgb> colours, int length, int maxBands = 0);

/// The pixels the bar covers in a control of the given width: width × (position − lower) / (upper −
/// lower), truncated; 0 when the range is empty.
int BarLength(int width, std::int32_t position, std::int32_t lower, std::int32_t upper);
