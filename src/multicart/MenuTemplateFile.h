#pragma once
#include "multicart/MulticartType.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The menu template a build uses: the type's file in the start directory when it holds bytes,
/// else the built-in one.
struct MenuTemplateChoice {
    std::vector<std::uint8_t> bytes; ///< empty when the file was refused
    bool fromFile = false;
    std::string filePath; ///< the template file looked for
    std::string refusal;  ///< why the file cannot serve (a length other than the slot size); empty if it can
};

/// Picks the template of type, reading "MultiCart.bin", "MultiCartF8.bin", … from startDirectory.
MenuTemplateChoice ChooseMenuTemplate(const MulticartType& type, const std::string& startDirectory);

/// The path of MULTICART.H in startDirectory.
std::string TemplateHeaderPath(const std::string& startDirectory);
/// The text of MULTICART.H for bytes: "0x%02X, " sixteen to a line, every line ended by CR LF.
std::string TemplateHeaderText(std::span<const std::uint8_t> bytes);
/// Writes MULTICART.H into startDirectory, replacing one that is there; throws FileError when it could not.
void ExportTemplateHeader(std::span<const std::uint8_t> bytes, const std::string& startDirectory);
