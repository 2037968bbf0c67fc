/*
 * Turns MD5 digests into upper-case hexadecimal text. The file and memory paths share one
 * formatter, so equal bytes give equal fingerprints.
 */
#include "catalogue/RomFingerprint.h"

#include "catalogue/Md5.h"
#include "platform/RegularFile.h"

#include <vector>

namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

RomFingerprint HexDigits(const Md5::Digest& digest) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    RomFingerprint text;
    text.reserve(2 * digest.size());
    for (std::uint8_t byte : digest) {
        // The high half comes first: 0x3A gives '3', then 'A' from the low four bits.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

} // namespace

RomFingerprint FingerprintFile(const std::string& path) {
    RegularFile file(path);
    Md5 md5;
    // Large reads mean fewer system calls; memory still stays fixed whatever the file's size.
    std::vector<std::uint8_t> piece(kPieceSize);
    for (;;) {
        const std::size_t count = file.Read(piece);
        md5.Update(piece.data(), count);
        // A short read is taken as the end, so a file of exactly 65536 bytes takes a second pass
        // that reads 0.
        if (count < piece.size())
            break;
    }
    return HexDigits(md5.Finish());
}

RomFingerprint FingerprintBytes(std::span<const std::uint8_t> bytes) {
    Md5 md5;
    md5.Update(bytes.data(), bytes.size());
    return HexDigits(md5.Finish());
}
