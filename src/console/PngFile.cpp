/*
 * Turns packed pixels into PNG bytes in memory, then hands the finished bytes to the atomic file
 * replacement. The encoder from stb_image_write delivers its output in pieces through AppendBytes,
 * and an empty result tells WritePngFile that there is nothing to write.
 */
#include "console/PngFile.h"

#include "platform/AtomicFileReplace.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

// The context is the vector whose address EncodePng passes along; each piece goes at its end, so
// the order of calls is the order in the file.
void AppendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size);
}

} // namespace

std::vector<std::uint8_t> EncodePng(const RgbPicture& picture) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(picture.pixels.size() * 3);
    for (const std::uint32_t pixel : picture.pixels) {
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<std::uint8_t>(pixel));
    }
    std::vector<std::uint8_t> png;
    // The encoder goes by the dimensions alone, so pixels must hold width * height entries.
    if (picture.width > 0 && picture.height > 0)
        stbi_write_png_to_func(AppendBytes, &png, picture.width, picture.height, 3, rgb.data(),
                               picture.width * 3);
    return png;
}

bool WritePngFile(const std::string& path, const RgbPicture& picture, std::string& cause) {
    const std::vector<std::uint8_t> png = EncodePng(picture);
    if (png.empty()) {
        cause = "the picture is empty";
        return false;
    }
    return ReplaceFileAtomically(path, png, cause);
}
