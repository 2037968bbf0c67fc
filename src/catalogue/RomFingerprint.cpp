#include "catalogue/RomFingerprint.h"

#include "catalogue/Md5.h"
#include "platform/FileError.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

constexpr std::size_t kChunkSize = 1024;
constexpr std::size_t kStreamBufferSize = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

RomFingerprint HexDigits(const Md5::Digest& digest) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    RomFingerprint text;
    text.reserve(2 * digest.size());
    for (std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

} // namespace

RomFingerprint FingerprintFile(const std::string& path) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw FileError::FromErrno(path, errno);
    // A larger stream buffer means fewer system calls; memory still stays fixed.
    std::setvbuf(file.get(), nullptr, _IOFBF, kStreamBufferSize);

    Md5 md5;
    std::uint8_t chunk[kChunkSize];
    for (;;) {
        const std::size_t count = std::fread(chunk, 1, kChunkSize, file.get());
        if (count > 0)
            md5.Update(chunk, count);
        if (count < kChunkSize) {
            if (std::ferror(file.get()))
                throw FileError::FromErrno(path, errno ? errno : EIO);
            break;
        }
    }
    return HexDigits(md5.Finish());
}
