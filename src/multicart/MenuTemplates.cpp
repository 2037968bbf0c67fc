#include "multicart/MenuTemplates.h"

namespace {

// kMenu4096, kMenu8192, kMenu16384, kMenu32768: assembled by dasm from templates/menu-*.asm at
// build time.
#include "multicart/MenuTemplateTables.inc"

} // namespace

std::span<const std::uint8_t> BuiltInMenuTemplate(std::size_t slotSize) {
    switch (slotSize) {
    case 4096:
        return kMenu4096;
    case 8192:
        return kMenu8192;
    case 16384:
        return kMenu16384;
    case 32768:
        return kMenu32768;
    default:
        return {};
    }
}
