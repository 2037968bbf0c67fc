// The scheme and type lookups: a database type string (as a .PRO file, the database or -BS= gives
// it) and an image size to a scheme list position, and back.
#include "FuzzInput.h"
#include "catalogue/SchemeCatalogue.h"
#include "multicart/MulticartType.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view type = TextOf(data, size);
    const int count = int(SchemeCatalogue::Schemes().size());
    if (const auto position = SchemeCatalogue::PositionForType(type)) {
        if (*position < 0 || *position >= count)
            std::abort();
        if (*position != 0 &&
            SchemeCatalogue::PositionForType(SchemeCatalogue::TypeStringFor(*position)) != position)
            std::abort(); // the canonical type string leads back to its position
    }
    std::uint64_t number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    const int bySize = SchemeCatalogue::PositionForSize(number);
    if (bySize < 0 || bySize >= count)
        std::abort();
    const int position = int(number % std::uint64_t(count + 4)) - 2; // outside the table too
    SchemeCatalogue::TypeStringFor(position);
    SchemeCatalogue::StoredOnChange(position);
    SchemeCatalogue::DeviceCodeFor(position);
    MulticartTypeAt(position);
    if (const auto index = MulticartTypeNamed(type); index && !MulticartTypeAt(*index))
        std::abort();
    return 0;
}
