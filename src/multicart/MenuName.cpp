/*
 * Turns a path or typed text into a name the menu can draw, and such a name into the codes the
 * image stores; deriving and encoding both go through UpperCut first, so lower-case letters find
 * their index too.
 */
#include "multicart/MenuName.h"

#include "platform/PathParts.h"

namespace {

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string UpperCut(std::string_view text) {
    std::string result(text.substr(0, kMenuNameLength));
    for (char& c : result)
        c = UpperAscii(c);
    return result;
}

} // namespace

int MenuCharacterIndex(char c) {
    const std::size_t index = MenuCharacterSet.find(c);
    return index == std::string_view::npos ? -1 : int(index);
}

std::string DeriveMenuName(std::string_view path) {
    std::string name = UpperCut(SplitPath(path).fileName);
    for (char& c : name)
        if (MenuCharacterIndex(c) < 0)
            c = ' ';
    return name;
}

std::string NormaliseEditedMenuName(std::string_view text) {
    return DeriveMenuName(UpperCut(text));
}

EncodedMenuName EncodeMenuName(std::string_view name) {
    const std::string upper = UpperCut(name);
    EncodedMenuName codes{};
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const int index = MenuCharacterIndex(upper[i]);
        // Rotated left by one: the image holds the second character first and the first one last.
        const std::size_t slot = (i + kMenuNameLength - 1) % kMenuNameLength;
        // For "AB" the code 5 goes to slot 12 and 10 to slot 0; the slots after a short name stay
        // 0, a blank. The highest index, 42, gives 210, so the product fits a byte.
        codes[slot] = index < 0 ? 0 : std::uint8_t(5 * index);
    }
    return codes;
}
