#include "catalogue/DetectFileScheme.h"

#include "platform/RegularFile.h"

#include <vector>

namespace {

// The cartridge's flash: nothing larger can be downloaded, so there is no scheme to find for it.
constexpr std::size_t kLargestImage = 524288;

} // namespace

SchemeDetection DetectFileScheme(const std::string& path) {
    // One byte more than the cartridge takes tells a file that is too large.
    const std::vector<std::uint8_t> image = ReadRegularFile(path, kLargestImage + 1);
    if (image.size() > kLargestImage)
        return {std::nullopt, "larger than the cartridge"};
    return DetectScheme(image);
}
