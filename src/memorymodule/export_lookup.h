#pragma once

#include <cstdint>
#include <string_view>

namespace bn {

// An export table as a loaded module presents it: the numbered functions and the names that
// point into them. A mapped PE32 image and our own skin engine both answer lookups through it,
// so a program that asks for an export by name or ordinal gets the same answer from either.
class ExportTable {
public:
    virtual ~ExportTable() = default;
    // The ordinal of function index 0.
    virtual std::uint32_t ordinalBase() const = 0;
    virtual std::uint32_t functionCount() const = 0;
    // The address of function `index` (< functionCount()), 0 where the slot is empty.
    virtual std::uintptr_t functionAddress(std::uint32_t index) const = 0;
    virtual std::uint32_t nameCount() const = 0;
    // All names, each ended by a zero byte, one after the other in table order; a table whose
    // names run out early gives fewer.
    virtual std::string_view packedNames() const = 0;
    // The function index of name number `k`, or a value >= functionCount() when unreadable.
    virtual std::uint32_t nameOrdinal(std::uint32_t k) const = 0;
};

// The lookup rule: a text that reads back unchanged as a decimal number asks for that ordinal;
// any other text is compared with the names in order, case counting, and the first that names
// a present function wins. 0 when there is no such export.
std::uintptr_t findExportIn(const ExportTable& table, std::string_view name);

}  // namespace bn
