#pragma once
#include <cstdint>
#include <span>

/// What the fuzz backend's Read hands out from now on, in order; nothing more once it is used up.
void FeedSerialPort(std::span<const std::uint8_t> answers);
