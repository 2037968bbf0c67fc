#include "catalogue/DetectFileScheme.h"

#include "platform/BinaryFile.h"
#include "platform/FileSize.h"

#include <vector>

namespace {

// The cartridge's flash: nothing larger can be downloaded, so there is no scheme to find for it.
constexpr std::uint64_t kLargestImage = 524288;

} // namespace

SchemeDetection DetectFileScheme(const std::string& path) {
    const std::uint64_t size = FileSizeOf(path);
    if (size == 0 || size > kLargestImage)
        return {std::nullopt, size == 0 ? "no readable content" : "larger than the cartridge"};
    std::vector<std::uint8_t> image(size);
    image.resize(ReadFileInto(path, image));
    if (image.size() != size)
        return {std::nullopt, "no readable content"};
    return DetectScheme(image);
}
