#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

/// The MD5 message digest of RFC 1321, fed in pieces of any size.
class Md5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    Md5();
    void Update(const std::uint8_t* data, std::size_t size);
    /// Pads, appends the bit length and returns the digest; the context is spent afterwards.
    Digest Finish();

private:
    void Transform(const std::uint8_t* block);

    std::array<std::uint32_t, 4> m_state;
    std::uint64_t m_bitCount = 0;
    std::array<std::uint8_t, 64> m_block{};
};
