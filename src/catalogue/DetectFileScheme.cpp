#include "catalogue/DetectFileScheme.h"

#include "platform/FileError.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The cartridge's flash: nothing larger can be downloaded, so there is no scheme to find for it.
constexpr std::size_t kLargestImage = 524288;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

SchemeDetection DetectFileScheme(const std::string& path) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw FileError::FromErrno(path, errno);
    // One byte more than the cartridge takes tells a file that is too large.
    std::vector<std::uint8_t> image(kLargestImage + 1);
    const std::size_t count = std::fread(image.data(), 1, image.size(), file.get());
    if (std::ferror(file.get()))
        throw FileError::FromErrno(path, errno ? errno : EIO);
    if (count > kLargestImage)
        return {std::nullopt, "larger than the cartridge"};
    image.resize(count);
    return DetectScheme(image);
}
