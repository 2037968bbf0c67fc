#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// A window's picture as xwd writes it (a TrueColor ZPixmap of 24 or 32 bits), as grey levels.
struct XwdPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey; ///< row by row, 0 black .. 255 white

    /// Throws std::runtime_error for a file that is not such a picture.
    static XwdPicture Read(const std::string& path);
    std::uint8_t At(int x, int y) const { return grey[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};
