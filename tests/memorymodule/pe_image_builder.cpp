#include "memorymodule/pe_image_builder.h"

#include <algorithm>

namespace bn::test {
namespace {

constexpr std::uint32_t kNtOffset = 0x80;
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionRva = 0x1000;

std::uint32_t alignUp(std::uint32_t x, std::uint32_t a) {
    return (x + a - 1) / a * a;
}

// The section's content, growing at the end; offsets are returned as RVAs.
class SectionWriter {
public:
    std::uint32_t rva() const { return kSectionRva + static_cast<std::uint32_t>(bytes_.size()); }
    void align(std::size_t to) {
        while (bytes_.size() % to != 0) {
            bytes_.push_back(0);
        }
    }
    std::uint32_t put16(std::uint16_t value) {
        const std::uint32_t at = rva();
        bytes_.push_back(static_cast<std::uint8_t>(value));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
        return at;
    }
    std::uint32_t put32(std::uint32_t value) {
        const std::uint32_t at = put16(static_cast<std::uint16_t>(value));
        put16(static_cast<std::uint16_t>(value >> 16));
        return at;
    }
    std::uint32_t putText(const std::string& text) {
        const std::uint32_t at = rva();
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.push_back(0);
        return at;
    }
    // Reserves n zero bytes to fill in later.
    std::uint32_t reserve(std::size_t n) {
        const std::uint32_t at = rva();
        bytes_.resize(bytes_.size() + n);
        return at;
    }
    void set32(std::uint32_t rvaAt, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_[rvaAt - kSectionRva + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

void PeImage::put16(std::uint32_t offset, std::uint16_t value) {
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PeImage::put32(std::uint32_t offset, std::uint32_t value) {
    put16(offset, static_cast<std::uint16_t>(value));
    put16(offset + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t PeImage::get32(std::uint32_t offset) const {
    return static_cast<std::uint32_t>(bytes.at(offset)) | (bytes.at(offset + 1) << 8) |
           (bytes.at(offset + 2) << 16) | (static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24);
}

PeImage buildPeImage(const PeImageLayout& layout) {
    PeImage image;
    SectionWriter section;

    image.pointersRva = section.rva();
    for (std::uint32_t value : layout.pointers) {
        section.put32(value);
    }

    // Exports: the directory, then its three arrays; the names lie one after the other.
    std::uint32_t exportSize = 0;
    if (!layout.exportFunctions.empty() || !layout.exportNames.empty()) {
        section.align(4);
        image.exportRva = section.reserve(40);
        const std::uint32_t functions = section.rva();
        for (std::uint32_t f : layout.exportFunctions) {
            section.put32(f);
        }
        std::vector<std::uint32_t> nameRvas;
        for (const PeExportName& n : layout.exportNames) {
            nameRvas.push_back(section.putText(n.name));
        }
        section.align(4);
        image.exportNamesTableRva = section.rva();
        for (std::uint32_t r : nameRvas) {
            section.put32(r);
        }
        const std::uint32_t ordinals = section.rva();
        for (const PeExportName& n : layout.exportNames) {
            section.put16(n.functionIndex);
        }
        const std::uint32_t moduleName = section.putText("fixture.dll");
        exportSize = section.rva() - image.exportRva;
        const std::uint32_t d = image.exportRva;
        section.set32(d + 12, moduleName);
        section.set32(d + 16, layout.ordinalBase);
        section.set32(d + 20, static_cast<std::uint32_t>(layout.exportFunctions.size()));
        section.set32(d + 24, static_cast<std::uint32_t>(layout.exportNames.size()));
        section.set32(d + 28, functions);
        section.set32(d + 32, image.exportNamesTableRva);
        section.set32(d + 36, ordinals);
    }

    // Imports: the descriptors (ended by an empty one), then per library its name, its
    // hint/name entries and its thunk array.
    std::uint32_t importSize = 0;
    if (!layout.imports.empty()) {
        section.align(4);
        image.importDescriptorsRva = section.reserve(20 * (layout.imports.size() + 1));
        importSize = static_cast<std::uint32_t>(20 * (layout.imports.size() + 1));
        for (std::size_t i = 0; i < layout.imports.size(); ++i) {
            const PeImport& import = layout.imports[i];
            const std::uint32_t libraryName = section.putText(import.library);
            std::vector<std::uint32_t> entries;
            for (const std::string& name : import.names) {
                section.align(2);
                entries.push_back(section.put16(0));  // hint
                section.putText(name);
            }
            for (std::uint16_t ordinal : import.ordinals) {
                entries.push_back(0x80000000u | ordinal);
            }
            section.align(4);
            const std::uint32_t thunks = section.rva();
            for (std::uint32_t e : entries) {
                section.put32(e);
            }
            section.put32(0);
            image.importThunkRvas.push_back(thunks);
            const std::uint32_t d = image.importDescriptorsRva + static_cast<std::uint32_t>(20 * i);
            section.set32(d + 12, libraryName);
            section.set32(d + 16, thunks);
        }
    }

    // One relocation block for the section's first page, then the block that ends the walk.
    std::uint32_t relocationSize = 0;
    if (!layout.pointers.empty() || !layout.otherRelocations.empty()) {
        section.align(4);
        image.relocationRva = section.rva();
        std::vector<std::uint16_t> entries;
        for (std::size_t i = 0; i < layout.pointers.size(); ++i) {
            entries.push_back(static_cast<std::uint16_t>(0x3000 | (4 * i)));
        }
        entries.insert(entries.end(), layout.otherRelocations.begin(),
                       layout.otherRelocations.end());
        if (entries.size() % 2 != 0) {
            entries.push_back(0);  // type 0 pads the block to 4 bytes
        }
        section.put32(kSectionRva);
        section.put32(static_cast<std::uint32_t>(8 + 2 * entries.size()));
        for (std::uint16_t e : entries) {
            section.put16(e);
        }
        section.put32(0);
        section.put32(0);
        relocationSize = section.rva() - image.relocationRva;
    }
    section.align(4);

    const std::vector<std::uint8_t>& content = section.bytes();
    image.ntOffset = kNtOffset;
    image.sectionHeaderOffset = kNtOffset + 248;
    image.sectionRva = kSectionRva;
    image.sectionRawOffset = alignUp(image.sectionHeaderOffset + 40, kFileAlignment);
    image.sectionContentSize = static_cast<std::uint32_t>(content.size());
    const std::uint32_t rawSize = alignUp(image.sectionContentSize, kFileAlignment);
    image.bytes.assign(image.sectionRawOffset + rawSize, 0);
    std::copy(content.begin(), content.end(), image.bytes.begin() + image.sectionRawOffset);

    image.bytes[0] = 'M';
    image.bytes[1] = 'Z';
    image.put32(0x3c, kNtOffset);
    image.bytes[kNtOffset] = 'P';
    image.bytes[kNtOffset + 1] = 'E';
    const std::uint32_t file = kNtOffset + 4;
    image.put16(file, 0x14c);  // i386
    image.put16(file + 2, 1);
    image.put16(file + 16, 224);
    image.put16(file + 18, static_cast<std::uint16_t>(0x0102 | (layout.dll ? 0x2000 : 0)));
    const std::uint32_t opt = image.optionalHeaderOffset();
    image.put16(opt, 0x10b);
    image.put32(opt + 16, layout.entryPoint);
    image.put32(opt + 28, layout.imageBase);
    image.put32(opt + 32, layout.sectionAlignment);
    image.put32(opt + 36, kFileAlignment);
    const std::uint32_t virtualSize =
        layout.sectionVirtualSize != 0 ? layout.sectionVirtualSize : image.sectionContentSize;
    const std::uint32_t alignment = layout.sectionAlignment != 0 ? layout.sectionAlignment : 1;
    image.put32(opt + 56, layout.sizeOfImage != 0 ? layout.sizeOfImage
                                                  : alignUp(kSectionRva + virtualSize, alignment));
    image.put32(opt + 60, image.sectionRawOffset);
    image.put32(opt + 92, 16);
    auto directory = [&](int index, std::uint32_t rva, std::uint32_t size) {
        image.put32(opt + 96 + 8 * index, size != 0 ? rva : 0);
        image.put32(opt + 96 + 8 * index + 4, size);
    };
    directory(0, image.exportRva, exportSize);
    directory(1, image.importDescriptorsRva, importSize);
    directory(5, image.relocationRva, relocationSize);

    const std::uint32_t s = image.sectionHeaderOffset;
    const char name[8] = {'.', 'd', 'a', 't', 'a', 0, 0, 0};
    std::copy(name, name + 8, image.bytes.begin() + s);
    image.put32(s + 8, virtualSize);
    image.put32(s + 12, kSectionRva);
    image.put32(s + 16, rawSize);
    image.put32(s + 20, image.sectionRawOffset);
    image.put32(s + 36, 0xe0000060);  // code, data, read, write, execute
    return image;
}

}  // namespace bn::test
