/*
 * Loads an xwd screen dump and reduces it to one grey byte per pixel. Read takes the whole file
 * into memory, decodes header words through Word, checks that the declared pixel area lies inside
 * the file, and then converts pixel by pixel. The layout check has to come before the loop,
 * because the loop indexes the bytes without further checks.
 */
#include "windows/XwdPicture.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// The header's fields are 32-bit words, most significant byte first.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t index) {
    const std::size_t at = index * 4;
    if (at + 4 > bytes.size())
        throw std::runtime_error("xwd: the file ends inside its header");
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
}

// Word indexes into the header, not byte offsets: kWidth = 4 is read from bytes 16 to 19.
enum Field {
    kHeaderSize = 0,
    kVersion = 1,
    kFormat = 2,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kColours = 19,
};

} // namespace

XwdPicture XwdPicture::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes, so the first Word call below throws.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const std::uint32_t zPixmap = 2;
    if (Word(bytes, kVersion) != 7 || Word(bytes, kFormat) != zPixmap)
        throw std::runtime_error("xwd: not a version 7 ZPixmap picture: " + path);
    const std::uint32_t bitsPerPixel = Word(bytes, kBitsPerPixel);
    // This leaves a pixelSize of 3 or 4, which keeps the pixelSize - 3 index below from going
    // under zero.
    if (bitsPerPixel != 32 && bitsPerPixel != 24)
        throw std::runtime_error("xwd: " + std::to_string(bitsPerPixel) +
                                 " bits per pixel are not read here");
    XwdPicture picture;
    picture.width = int(Word(bytes, kWidth));
    picture.height = int(Word(bytes, kHeight));
    const std::size_t bytesPerLine = Word(bytes, kBytesPerLine);
    const std::size_t pixelSize = bitsPerPixel / 8;
    const bool leastFirst = Word(bytes, kByteOrder) == 0;
    // The pixels follow the header and a colour table of 12 bytes per entry.
    const std::size_t start = std::size_t(Word(bytes, kHeaderSize)) + std::size_t(Word(bytes, kColours)) * 12;
    // A width or height word above 0x7FFFFFFF has turned negative in the int and is refused here.
    if (picture.width <= 0 || picture.height <= 0 || bytesPerLine < std::size_t(picture.width) * pixelSize ||
        start + bytesPerLine * std::size_t(picture.height) > bytes.size())
        throw std::runtime_error("xwd: the pixels do not fit the file: " + path);
    picture.grey.reserve(std::size_t(picture.width) * std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p =
                &bytes[start + std::size_t(y) * bytesPerLine + std::size_t(x) * pixelSize];
            // 0x00RRGGBB in the file's byte order.
            const int red = leastFirst ? p[2] : p[pixelSize - 3];
            const int green = leastFirst ? p[1] : p[pixelSize - 2];
            const int blue = leastFirst ? p[0] : p[pixelSize - 1];
            // The weights add up to 1000, so white stays 255; pure green gives 255 * 587 / 1000 =
            // 149.
            picture.grey.push_back(std::uint8_t((red * 299 + green * 587 + blue * 114) / 1000));
        }
    }
    return picture;
}
