/*
 * Looks up an export by ordinal or by name through any ExportTable. A text that is a canonical
 * decimal number becomes a function index by subtracting the table's ordinal base. Any other text
 * is matched against packedNames one zero-ended name at a time, and nameOrdinal maps the matching
 * name to its function index.
 */
#include "memorymodule/export_lookup.h"

#include <charconv>
#include <optional>
#include <string>

namespace bn {
namespace {

// "12" asks for ordinal 12; "012", "12a", "+12" and "" are names.
std::optional<std::int64_t> decimalOrdinal(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // from_chars accepts leading zeros, so printing the value back is what rejects "012"; "+12"
    // already fails in from_chars.
    if (std::to_string(value) != text) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::uintptr_t findExportIn(const ExportTable& table, std::string_view name) {
    if (const auto ordinal = decimalOrdinal(name)) {
        // Ordinal 12 with base 10 gives index 2; an ordinal below the base gives a negative index,
        // which yields 0.
        const std::int64_t index = *ordinal - static_cast<std::int64_t>(table.ordinalBase());
        if (index < 0 || index >= static_cast<std::int64_t>(table.functionCount())) {
            return 0;
        }
        return table.functionAddress(static_cast<std::uint32_t>(index));
    }
    std::string_view rest = table.packedNames();
    // Ends after nameCount names or when the packed text runs out, whichever comes first.
    for (std::uint32_t k = 0; k < table.nameCount() && !rest.empty(); ++k) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos) {
            break;
        }
        // A matching name whose index is out of range or whose slot is empty does not end the
        // search, so a later entry with the same name can still win.
        if (rest.substr(0, end) == name) {
            const std::uint32_t index = table.nameOrdinal(k);
            if (index < table.functionCount()) {
                if (const std::uintptr_t address = table.functionAddress(index); address != 0) {
                    return address;
                }
            }
        }
        rest.remove_prefix(end + 1);
    }
    return 0;
}

}  // namespace bn
