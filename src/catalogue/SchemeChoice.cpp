/*
 * Takes the scheme from the first source that has an answer and records which one it was. Each
 * step returns at once, so detect, which may be costly, runs only without a type and a remembered
 * position.
 */
#include "catalogue/SchemeChoice.h"

#include "catalogue/SchemeCatalogue.h"

ChosenScheme ChooseScheme(std::string_view type, std::optional<int> remembered,
                          const std::function<std::optional<int>()>& detect, std::uint64_t size) {
    // Even an unmatched type ends the search: "XX" gives position 0 marked Type, whatever the
    // size.
    if (!type.empty())
        return {SchemeCatalogue::PositionForType(type).value_or(0), SchemeChoice::Type};
    if (remembered)
        return {*remembered, SchemeChoice::LastDownloaded};
    if (detect)
        if (const std::optional<int> detected = detect())
            return {*detected, SchemeChoice::Detected};
    return {SchemeCatalogue::PositionForSize(size), SchemeChoice::Size};
}

std::string_view SchemeChoiceText(SchemeChoice choice) {
    switch (choice) {
    case SchemeChoice::Type:
        return "database";
    case SchemeChoice::LastDownloaded:
        return "last download";
    case SchemeChoice::Detected:
        return "detected";
    case SchemeChoice::Size:
        return "size";
    case SchemeChoice::None:
        break;
    }
    return {};
}
