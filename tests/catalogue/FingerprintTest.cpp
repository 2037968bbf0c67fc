/*
 * Checks the MD5 fingerprint at two levels: files written to a temporary folder and digested by
 * FingerprintFile, and the Md5 class fed from memory. Expected values come from two tables, one
 * for text messages and one for generated content of chosen lengths. PatternBytes supplies the
 * bytes for the second table and for the piecewise test, so a change to its formula invalidates
 * every digest in that table.
 */
#include "catalogue/Md5.h"
#include "catalogue/RomFingerprint.h"
#include "platform/FileError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct KnownDigest {
    std::string message;
    std::string fingerprint;
};

// The test suite of RFC 1321, appendix A.5, in upper case.
const std::vector<KnownDigest> kRfc1321Suite = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

// Byte i of the content is (7 i + 3) mod 256; the digests were made with Python's hashlib.md5.
std::vector<std::uint8_t> PatternBytes(std::size_t size) {
    // The content starts 3, 10, 17 and wraps at i = 37, where 262 becomes 6. As 7 is odd, the
    // sequence repeats only after 256 bytes.
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t((i * 7 + 3) % 256);
    return bytes;
}

const std::vector<std::pair<std::size_t, std::string>> kPatternDigests = {
    {1, "8666683506AACD900BBD5A74AC4EDF68"},     {55, "52C0E574E1198DE5FE3F8F11440DCB1B"},
    {56, "46C9907FC908EE68B1E7B8E71286A518"},    {57, "1C805DD236C35CAB25FCB1BC73802C51"},
    {63, "A62F6D59E837867693F042F5B8F5A236"},    {64, "7160B8FB5E9E4023D549C3971FBAEEAD"},
    {65, "70BD662E7AEFBDA85A0F7244167B7897"},    {119, "E84905D4214F4D1CA56C2CDCC152B143"},
    {120, "E3EB5A6C8669EA01A8C185B8ABC8A5DC"},   {1023, "6F8C42978A120E01A68357829A2D0D77"},
    {1024, "A66351D9C8F941B70A02EAF9C41E69C3"},  {1025, "EE57403EB3428E1A0BE41FAD4A70B174"},
    {2048, "23398BB02C75378FB86BF1B62D860DEE"},  {3000, "BB3132C5A6978FAF98B3C4C00122CC2F"},
    {65536, "55F3DA07043D8F6F30808F9309120B1D"},
};

TEST(FingerprintFile, MatchesTheRfc1321Suite) {
    TempDir dir;
    for (const KnownDigest& known : kRfc1321Suite) {
        // Every message goes to the same file, so WriteFile has to replace the old content:
        // appending would turn the third message into "aabc".
        const std::string path = dir.File("message.bin");
        WriteFile(path, known.message);
        EXPECT_EQ(FingerprintFile(path), known.fingerprint) << "message \"" << known.message << "\"";
    }
}

// 55, 56 and 64 bytes switch between one and two final blocks; multiples of 1024 end on an empty read.
TEST(FingerprintFile, DigestsEverySizeAcrossPaddingAndChunkEdges) {
    TempDir dir;
    for (const auto& [size, fingerprint] : kPatternDigests) {
        const std::string path = dir.File("rom.bin");
        WriteFile(path, PatternBytes(size));
        const RomFingerprint result = FingerprintFile(path);
        EXPECT_EQ(result, fingerprint) << size << " bytes";
        EXPECT_EQ(result.size(), 32u);
        EXPECT_EQ(result.find_first_of("abcdef"), std::string::npos);
    }
}

TEST(Md5, GivesTheSameDigestWhateverThePiecesItIsFedIn) {
    const std::vector<std::uint8_t> bytes = PatternBytes(3000);
    // One Update call over all 3000 bytes is the reference; the table entry for 3000 ties the same
    // content to an outside value.
    Md5 whole;
    whole.Update(bytes.data(), bytes.size());
    const Md5::Digest expected = whole.Finish();

    // Pieces under 64 bytes make Update carry a partial block from call to call, while 65 and 127
    // leave a remainder behind a full block.
    for (std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 127u, 1024u}) {
        Md5 pieces;
        // The last piece is cut to what is left: with pieces of 64 the last offset is 2944 and 56
        // bytes remain.
        for (std::size_t offset = 0; offset < bytes.size(); offset += piece)
            pieces.Update(bytes.data() + offset, std::min(piece, bytes.size() - offset));
        EXPECT_EQ(pieces.Finish(), expected) << "pieces of " << piece;
    }
}

} // namespace
