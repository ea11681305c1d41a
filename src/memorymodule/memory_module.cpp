/*
 * Maps a PE32 image from a byte buffer into anonymous memory and makes it callable in process.
 * loadFromMemory checks the headers, sizes and maps the image, copies headers and sections,
 * applies base relocations, binds imports through the caller's resolver with dlopen and dlsym as
 * fallback, and for a DLL calls the entry point through the hook. Every failure goes through fail,
 * which unmaps and records an Outcome. findExport answers lookups through MappedExports, a view
 * over the mapped export directory. base_ is set only when a load succeeds, and findExport and
 * freeModule do nothing while it is 0.
 */
#include "memorymodule/memory_module.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "memorymodule/export_lookup.h"

namespace bn {
namespace {

// The PE32 layout, as offsets into the headers.
constexpr std::size_t kDosHeaderSize = 64;
// The 32-bit field at this offset holds the file offset of the "PE\0\0" signature.
constexpr std::size_t kNewHeaderOffset = 0x3c;  // e_lfanew
// 4-byte signature, 20-byte file header and 224-byte PE32 optional header: 248 bytes, with the
// section headers directly after.
constexpr std::size_t kNtHeadersSize = 248;     // signature, file and optional header
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kFileHeader = 4;  // after the signature
constexpr std::size_t kOptionalHeader = 24;
constexpr std::uint16_t kExecutableImage = 0x0002;
constexpr std::uint16_t kDllImage = 0x2000;
constexpr std::uint16_t kPe32Magic = 0x10b;
// The data directories start 96 bytes into the PE32 optional header, 8 bytes each: rva, then size.
constexpr std::size_t kDataDirectories = kOptionalHeader + 96;
constexpr int kExportDirectory = 0;
constexpr int kImportDirectory = 1;
constexpr int kRelocationDirectory = 5;
// Type 3 patches a whole 32-bit word; every other relocation type is skipped.
constexpr unsigned kRelocHighLow = 3;
constexpr std::size_t kImportDescriptorSize = 20;
constexpr std::size_t kExportDirectorySize = 40;
// Far beyond any real DLL, small enough that a corrupt size cannot exhaust memory.
constexpr std::uint64_t kLargestMapping = 256u << 20;

// Fields are read byte by byte, so they are little-endian on any host and need no alignment.
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void putLe32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// alignUp(0x1801, 0x1000) = 0x2000; `a` must not be 0, which the caller checks for the section
// alignment.
std::uint64_t alignUp(std::uint64_t x, std::uint64_t a) {
    return a * ((x + a - 1) / a);
}

struct Section {
    std::uint32_t virtualSize;
    std::uint32_t virtualAddress;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

// Read-write-execute as a whole, as the image's code expects; at `preferred` when that range
// is free, else anywhere (below 2 GiB where the system offers it, so that the image's 32-bit
// pointers can still reach it after relocation).
std::uint8_t* mapImage(std::uint64_t preferred, std::size_t size) {
    constexpr int kProtection = PROT_READ | PROT_WRITE | PROT_EXEC;
    constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS;
    if (preferred != 0) {
        void* hint = reinterpret_cast<void*>(static_cast<std::uintptr_t>(preferred));
        // MAP_FIXED_NOREPLACE fails rather than replace a mapping already at the address.
        void* p = ::mmap(hint, size, kProtection, kFlags | MAP_FIXED_NOREPLACE, -1, 0);
        if (p == hint) {
            return static_cast<std::uint8_t*>(p);
        }
        // A kernel without MAP_FIXED_NOREPLACE takes the address as a mere hint.
        if (p != MAP_FAILED) {
            ::munmap(p, size);
        }
    }
#ifdef MAP_32BIT
    // MAP_32BIT asks for an address in the low 2 GiB.
    if (void* p = ::mmap(nullptr, size, kProtection, kFlags | MAP_32BIT, -1, 0); p != MAP_FAILED) {
        return static_cast<std::uint8_t*>(p);
    }
#endif
    void* p = ::mmap(nullptr, size, kProtection, kFlags, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
}

// The export directory of a mapped image, read where it lies.
class MappedExports final : public ExportTable {
public:
    // Reads the directory's fields at fixed offsets: ordinal base at 16, function and name counts
    // at 20 and 24, table rvas at 28, 32 and 36. The caller must have checked that the 40-byte
    // directory lies inside the mapping.
    MappedExports(const std::uint8_t* mapping, std::size_t size, std::uint32_t directory)
        : mapping_(mapping), size_(size) {
        const std::uint8_t* d = mapping + directory;
        base_ = le32(d + 16);
        functions_ = le32(d + 20);
        names_ = le32(d + 24);
        functionTable_ = le32(d + 28);
        nameTable_ = le32(d + 32);
        ordinalTable_ = le32(d + 36);
    }

    std::uint32_t ordinalBase() const override { return base_; }
    std::uint32_t functionCount() const override { return functions_; }
    std::uintptr_t functionAddress(std::uint32_t index) const override {
        // Computed in 64 bits, so a large index cannot wrap back into the mapping.
        const std::uint64_t slot = functionTable_ + 4ull * index;
        if (!inside(slot, 4)) {
            return 0;
        }
        const std::uint32_t rva = le32(mapping_ + slot);
        // An address outside the mapping is no function of this module.
        if (rva == 0 || rva >= size_) {
            return 0;
        }
        return reinterpret_cast<std::uintptr_t>(mapping_) + rva;
    }
    std::uint32_t nameCount() const override { return names_; }
    // Returns the text from the first name's address to the end of the mapping; findExportIn
    // splits it at zero bytes.
    std::string_view packedNames() const override {
        if (names_ == 0 || !inside(nameTable_, 4)) {
            return {};
        }
        const std::uint32_t first = le32(mapping_ + nameTable_);
        if (first >= size_) {
            return {};
        }
        return {reinterpret_cast<const char*>(mapping_) + first, size_ - first};
    }
    std::uint32_t nameOrdinal(std::uint32_t k) const override {
        const std::uint64_t slot = ordinalTable_ + 2ull * k;
        // UINT32_MAX is at least any functionCount, which marks the entry as unreadable.
        return inside(slot, 2) ? le16(mapping_ + slot) : UINT32_MAX;
    }

private:
    // Written as a subtraction so that rva + length cannot overflow.
    bool inside(std::uint64_t rva, std::uint64_t length) const {
        return rva <= size_ && length <= size_ - rva;
    }

    const std::uint8_t* mapping_;
    std::size_t size_;
    std::uint32_t base_ = 0, functions_ = 0, names_ = 0;
    std::uint32_t functionTable_ = 0, nameTable_ = 0, ordinalTable_ = 0;
};

}  // namespace

MemoryModule::MemoryModule(EntryPointHook entryHook) : entryHook_(std::move(entryHook)) {}

MemoryModule::~MemoryModule() {
    freeModule();
}

// Leaves the object empty and records why; returning false lets callers write `return fail(...)`.
bool MemoryModule::fail(Outcome outcome) {
    if (mapping_ != nullptr) {
        ::munmap(mapping_, size_);
    }
    mapping_ = nullptr;
    base_ = 0;
    size_ = 0;
    outcome_ = outcome;
    return false;
}

bool MemoryModule::inMapping(std::uint64_t rva, std::uint64_t length) const {
    return rva <= size_ && length <= size_ - rva;
}

// Empty both for an rva outside the mapping and when no zero byte occurs before the mapping's end.
std::string_view MemoryModule::textAt(std::uint32_t rva) const {
    if (rva >= size_) {
        return {};
    }
    const auto* start = reinterpret_cast<const char*>(mapping_ + rva);
    const void* end = std::memchr(start, 0, size_ - rva);
    if (end == nullptr) {
        return {};
    }
    return {start, static_cast<std::size_t>(static_cast<const char*>(end) - start)};
}

bool MemoryModule::loadFromMemory(std::span<const std::uint8_t> image, ImportResolver resolver,
                                  void* argument) {
    // An earlier module is detached and unmapped first.
    freeModule();

    const std::uint8_t* data = image.data();
    const std::uint64_t length = image.size();
    if (length < kDosHeaderSize || data[0] != 'M' || data[1] != 'Z') {
        return fail(Outcome::NotMz);
    }
    // Held in 64 bits so that nt + 248 cannot overflow.
    const std::uint64_t nt = le32(data + kNewHeaderOffset);
    if (nt + kNtHeadersSize > length) {
        return fail(Outcome::NtHeadersPastEnd);
    }
    const std::uint8_t* h = data + nt;
    if (std::memcmp(h, "PE\0\0", 4) != 0) {
        return fail(Outcome::NotPe);
    }
    // The characteristics flags sit at offset 18 of the file header, and the section count at
    // offset 2.
    const std::uint16_t characteristics = le16(h + kFileHeader + 18);
    if ((characteristics & kExecutableImage) == 0) {
        return fail(Outcome::NotExecutable);
    }
    // The layout below is the 32-bit one; a 64-bit image would be read as nonsense.
    if (le16(h + kOptionalHeader) != kPe32Magic) {
        return fail(Outcome::NotPe32);
    }
    const std::uint16_t sectionCount = le16(h + kFileHeader + 2);
    // With nt = 0x80 and 3 sections: 128 + 248 + 120 = 496 bytes of headers.
    const std::uint64_t headersSize = nt + kNtHeadersSize + kSectionHeaderSize * sectionCount;
    if (headersSize > length) {
        return fail(Outcome::SectionTablePastEnd);
    }

    std::vector<Section> sections(sectionCount);
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        const std::uint8_t* s = h + kNtHeadersSize + kSectionHeaderSize * i;
        sections[i] = {le32(s + 8), le32(s + 12), le32(s + 16), le32(s + 20)};
    }

    const std::uint8_t* optional = h + kOptionalHeader;
    // Optional header fields: entry point rva at 16, preferred base at 28, section alignment at
    // 32, image size at 56.
    const std::uint32_t entryPoint = le32(optional + 16);
    const std::uint32_t preferredBase = le32(optional + 28);
    const std::uint32_t sectionAlignment = le32(optional + 32);
    std::uint64_t mapSize = le32(optional + 56);
    if (sectionAlignment == 0) {
        return fail(Outcome::BadLayout);
    }
    for (const Section& s : sections) {
        // Each section's end is rounded up to the section alignment. Example: rva 0x1000 with raw
        // size 0x300 and virtual size 0x2345 gives 0x3345, rounded to 0x4000.
        const std::uint64_t extent = std::max<std::uint64_t>(s.rawSize, s.virtualSize & 0xffff);
        mapSize = std::max(mapSize, alignUp(s.virtualAddress + extent, sectionAlignment));
    }
    // The mapping must hold the copied headers and stay within kLargestMapping.
    if (mapSize < headersSize || mapSize > kLargestMapping) {
        return fail(Outcome::BadLayout);
    }
    auto directory = [optional](int index) {
        const std::uint8_t* d = optional + (kDataDirectories - kOptionalHeader) + 8 * index;
        return std::pair{le32(d), le32(d + 4)};
    };

    // When the image cannot sit at its preferred base, the relocations below make up the
    // difference.
    mapping_ = mapImage(preferredBase, mapSize);
    if (mapping_ == nullptr) {
        return fail(Outcome::MapFailed);
    }
    size_ = mapSize;
    // The headers land at rva 0, as in a loaded image.
    std::memcpy(mapping_, data, headersSize);
    for (const Section& s : sections) {
        // Sections with no raw data, or at rva 0, are skipped; the anonymous mapping leaves them
        // zero-filled.
        if (s.rawSize < 1 || s.virtualAddress == 0) {
            continue;
        }
        // The source range is checked in 64 bits against the input buffer.
        if (std::uint64_t{s.rawOffset} + s.rawSize > length) {
            return fail(Outcome::SectionPastEnd);
        }
        std::memcpy(at(s.virtualAddress), data + s.rawOffset, s.rawSize);
    }

    // Applied even at the preferred base, where the delta is 0.
    if (const auto [rva, size] = directory(kRelocationDirectory); size != 0) {
        if (!applyRelocations(rva, preferredBase)) {
            return fail(Outcome::BadRelocation);
        }
    }
    if (const auto [rva, size] = directory(kImportDirectory); size != 0) {
        if (!bindImports(rva, resolver, argument)) {
            return false;  // bindImports said why
        }
    }
    // Kept for findExport, which checks the directory's bounds at lookup time.
    std::tie(exportRva_, exportSize_) = directory(kExportDirectory);
    entryPoint_ = entryPoint;
    dll_ = (characteristics & kDllImage) != 0;
    // On refusal the entry point also gets the detach call before the image is unmapped.
    if (dll_ && !callEntry(kProcessAttach)) {
        callEntry(kProcessDetach);
        return fail(Outcome::EntryRefused);
    }
    // Set only here, so that base_ != 0 means "loaded".
    base_ = reinterpret_cast<std::uintptr_t>(mapping_);
    outcome_ = Outcome::Mapped;
    return true;
}

// Walks the relocation blocks from `rva`. Each block holds a page rva, the block size, then 16-bit
// entries with the type in the top 4 bits and the offset in the low 12. A block with page 0 ends
// the walk, and any read outside the mapping fails it.
bool MemoryModule::applyRelocations(std::uint32_t rva, std::uint32_t preferredBase) {
    // The image's pointers are 32 bits wide: the delta wraps as it would on the image's own
    // machine.
    const auto delta =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(mapping_) - preferredBase);
    // Mapped at 0x50000000 with a preferred base of 0x10000000, the delta is 0x40000000; a mapping
    // below the preferred base wraps modulo 2^32.
    std::uint64_t block = rva;
    for (;;) {
        if (!inMapping(block, 8)) {
            return false;
        }
        const std::uint32_t page = le32(at(block));
        const std::uint32_t blockSize = le32(at(block) + 4);
        if (page == 0) {
            return true;
        }
        // A block shorter than its header would never end the walk.
        if (blockSize < 8 || !inMapping(block, blockSize)) {
            return false;
        }
        // A block of size 0x10 holds (0x10 - 8) / 2 = 4 entries.
        for (std::uint32_t i = 0; i < (blockSize - 8) / 2; ++i) {
            const std::uint16_t entry = le16(at(block) + 8 + 2 * i);
            if ((entry >> 12) != kRelocHighLow) {
                continue;
            }
            const std::uint64_t target = std::uint64_t{page} + (entry & 0xfff);
            if (!inMapping(target, 4)) {
                return false;
            }
            // The 32-bit sum wraps modulo 2^32, as the delta does.
            putLe32(at(target), le32(at(target)) + delta);
        }
        block += blockSize;
    }
}

// Walks the 20-byte import descriptors until one has firstThunk 0. Each gives the library name's
// rva at offset 12, and its thunks are overwritten in place with the resolved addresses. Every
// failure goes through fail, so outcome_ says why.
bool MemoryModule::bindImports(std::uint32_t rva, ImportResolver resolver, void* argument) {
    for (std::uint64_t descriptor = rva;; descriptor += kImportDescriptorSize) {
        if (!inMapping(descriptor, kImportDescriptorSize)) {
            return fail(Outcome::BadImport);
        }
        const std::uint32_t firstThunk = le32(at(descriptor) + 16);
        if (firstThunk == 0) {
            return true;
        }
        const std::string library(textAt(le32(at(descriptor) + 12)));
        if (library.empty()) {
            return fail(Outcome::BadImport);
        }
        // Opened only when the resolver leaves a name to the system; it stays open.
        void* handle = nullptr;
        bool opened = false;
        for (std::uint64_t thunk = firstThunk;; thunk += 4) {
            if (!inMapping(thunk, 4)) {
                return fail(Outcome::BadImport);
            }
            const std::uint32_t entry = le32(at(thunk));
            if (entry == 0) {
                break;
            }
            std::string function;
            // With the high bit set, the low 16 bits are an ordinal. It is passed as decimal text,
            // the form findExportIn reads as an ordinal.
            const bool byOrdinal = (entry & 0x80000000u) != 0;
            if (byOrdinal) {
                function = std::to_string(entry & 0xffff);
            } else {
                // A name entry is the rva of a hint/name record.
                function = std::string(textAt(entry + 2));  // after the two-byte hint
                if (function.empty()) {
                    return fail(Outcome::BadImport);
                }
            }
            std::uintptr_t address = 0;
            // The resolver is asked first; 0 leaves the name to the system.
            if (resolver != nullptr) {
                address = resolver(library.c_str(), function.c_str(), argument);
            }
            // The system resolves names only; ordinals are a Windows notion.
            if (address == 0 && !byOrdinal) {
                // dlopen is tried at most once per library descriptor; when it fails, the handle
                // stays null and every later name of that library goes unbound.
                if (!opened) {
                    handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
                    opened = true;
                }
                if (handle != nullptr) {
                    address = reinterpret_cast<std::uintptr_t>(::dlsym(handle, function.c_str()));
                }
            }
            // The slot holds 32 bits: an address above them cannot be bound.
            if (address == 0 || address > UINT32_MAX) {
                return fail(Outcome::ImportNotFound);
            }
            putLe32(at(thunk), static_cast<std::uint32_t>(address));
        }
    }
}

// No entry point counts as success. An entry point without a hook counts as refusal. The hook gets
// the absolute address and the reason.
bool MemoryModule::callEntry(std::uint32_t reason) const {
    if (entryPoint_ == 0) {
        return true;
    }
    if (!entryHook_) {
        return false;
    }
    return entryHook_(reinterpret_cast<std::uintptr_t>(mapping_) + entryPoint_, reason);
}

std::uintptr_t MemoryModule::findExport(std::string_view name) const {
    // No lookup before a successful load, without an export directory, or when the directory's 40
    // bytes leave the mapping.
    if (base_ == 0 || exportSize_ == 0 || !inMapping(exportRva_, kExportDirectorySize)) {
        return 0;
    }
    return findExportIn(MappedExports(mapping_, size_, exportRva_), name);
}

// Does nothing unless a load succeeded; a DLL gets the detach call before the unmap.
void MemoryModule::freeModule() {
    if (base_ == 0) {
        return;
    }
    if (dll_) {
        callEntry(kProcessDetach);
    }
    ::munmap(mapping_, size_);
    mapping_ = nullptr;
    base_ = 0;
    size_ = 0;
}

}  // namespace bn
