/*
 * Finds the template bytes for a build and writes template bytes out as text. ChooseMenuTemplate
 * reports an unusable file through refusal and leaves bytes empty, so a caller has to look at
 * refusal before using them. ExportTemplateHeader throws instead.
 */
#include "multicart/MenuTemplateFile.h"

#include "multicart/MenuTemplates.h"
#include "platform/AtomicFileReplace.h"
#include "platform/BinaryFile.h"
#include "platform/FileError.h"
#include "platform/ProcessPaths.h"
#include "platform/RegularFile.h"

#include <cstdio>

namespace {

constexpr std::size_t kHeaderBytesPerLine = 16;

// An empty folder gives the bare name, a relative path; adding a separator there would point at
// the root.
std::string InFolder(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += ProcessPaths::PathSeparator();
    return path + std::string(name);
}

} // namespace

MenuTemplateChoice ChooseMenuTemplate(const MulticartType& type, const std::string& startDirectory) {
    MenuTemplateChoice choice;
    choice.filePath = InFolder(startDirectory, type.templateFileName);
    const std::uint64_t size = FileSizeOf(choice.filePath);
    // An empty file counts as no file, so the built-in template serves.
    if (size == 0) {
        const std::span<const std::uint8_t> builtIn = BuiltInMenuTemplate(type.slotSize);
        choice.bytes.assign(builtIn.begin(), builtIn.end());
        return choice;
    }
    choice.fromFile = true;
    // A cut or padded template would put the menu bank where the menu program does not look for it.
    if (size != type.slotSize) {
        choice.refusal = "The menu template " + choice.filePath + " holds " + std::to_string(size) +
                         " bytes, but a " + std::string(type.listText) + " multicart needs one of " +
                         std::to_string(type.slotSize) + " bytes. No multicart image was created.";
        return choice;
    }
    choice.bytes.resize(type.slotSize);
    // The size was taken before the read, so the count is checked as well; bytes is cleared on
    // failure so that no half-filled template stays in the choice.
    if (ReadFileInto(choice.filePath, choice.bytes) != type.slotSize) {
        choice.bytes.clear();
        choice.refusal = "The menu template " + choice.filePath +
                         " could not be read whole. No multicart image was created.";
    }
    return choice;
}

std::string TemplateHeaderPath(const std::string& startDirectory) {
    return InFolder(startDirectory, "MULTICART.H");
}

std::string TemplateHeaderText(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Six characters per byte and two per line end: 40 bytes make three lines and 240 + 6 = 246
    // characters, just what is reserved.
    text.reserve(bytes.size() * 6 + bytes.size() / kHeaderBytesPerLine * 2 + 2);
    char item[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(item, sizeof item, "0x%02X, ", unsigned(bytes[i]));
        text += item;
        // The second condition ends a last line of fewer than sixteen; when both hold, still only
        // one line end is added.
        if ((i + 1) % kHeaderBytesPerLine == 0 || i + 1 == bytes.size())
            text += "\r\n";
    }
    return text;
}

void ExportTemplateHeader(std::span<const std::uint8_t> bytes, const std::string& startDirectory) {
    const std::string path = TemplateHeaderPath(startDirectory);
    if (std::string cause; !ReplaceFileAtomically(path, TemplateHeaderText(bytes), cause))
        throw FileError(path, cause);
}
