#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bn::test {

// A small PE32 image built byte by byte: DOS header, NT headers, one section at 0x1000 holding
// a few 32-bit pointers, an export table, import descriptors and a relocation block. The
// offsets of what it wrote come back with it, so a test can check the mapping or damage one
// field at a time.
struct PeImport {
    std::string library;
    std::vector<std::string> names;       // imported by name
    std::vector<std::uint16_t> ordinals;  // imported by ordinal, after the names
};

struct PeExportName {
    std::string name;
    std::uint16_t functionIndex;
};

struct PeImageLayout {
    std::uint32_t imageBase = 0x31000000;
    std::uint32_t sectionAlignment = 0x1000;
    std::uint32_t sizeOfImage = 0;         // 0: the section's end, aligned
    std::uint32_t sectionVirtualSize = 0;  // 0: the size of its content
    bool dll = true;
    std::uint32_t entryPoint = 0;  // an RVA; 0 for none
    // Values stored at the start of the section, each with a HIGHLOW relocation.
    std::vector<std::uint32_t> pointers;
    // Further raw relocation entries (type << 12 | offset in the section's page).
    std::vector<std::uint16_t> otherRelocations;
    std::uint32_t ordinalBase = 1;
    std::vector<std::uint32_t> exportFunctions;  // RVAs by index; 0 leaves a slot empty
    std::vector<PeExportName> exportNames;       // in table order
    std::vector<PeImport> imports;
};

struct PeImage {
    std::vector<std::uint8_t> bytes;
    std::uint32_t ntOffset = 0;             // where "PE\0\0" starts
    std::uint32_t sectionHeaderOffset = 0;  // the first section header
    std::uint32_t sectionRva = 0;
    std::uint32_t sectionRawOffset = 0;
    std::uint32_t sectionContentSize = 0;
    std::uint32_t pointersRva = 0;
    std::uint32_t exportRva = 0;
    std::uint32_t exportNamesTableRva = 0;       // AddressOfNames
    std::vector<std::uint32_t> importThunkRvas;  // each import's FirstThunk
    std::uint32_t importDescriptorsRva = 0;
    std::uint32_t relocationRva = 0;

    // The optional header's fields, by their offset in it.
    std::uint32_t optionalHeaderOffset() const { return ntOffset + 24; }
    void put16(std::uint32_t offset, std::uint16_t value);
    void put32(std::uint32_t offset, std::uint32_t value);
    std::uint32_t get32(std::uint32_t offset) const;
    // The file offset of an RVA inside the section.
    std::uint32_t fileOffset(std::uint32_t rva) const {
        return rva - sectionRva + sectionRawOffset;
    }
};

PeImage buildPeImage(const PeImageLayout& layout);

}  // namespace bn::test
