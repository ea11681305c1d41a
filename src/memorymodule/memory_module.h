#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace bn {

// Maps a 32-bit Windows DLL or executable (PE32) held in memory, the way the system loader
// would lay it out: headers and sections at their virtual addresses, base relocations applied,
// imports bound, and exports found by name or ordinal. It reads only the image it is given;
// nothing is written to disk.
//
// The image's own code is x86-32 and is never run by this loader: a DLL's entry point goes to
// the entry hook given at construction, which an embedder may back with whatever can run it.
// Without a hook, a DLL that has an entry point is refused (its start-up cannot have run).
class MemoryModule {
public:
    // Gets the library name, the function name (for an import by ordinal, the ordinal in
    // decimal) and `argument`; gives the address to bind, 0 when it does not know it.
    using ImportResolver = std::uintptr_t (*)(const char* library, const char* function,
                                              void* argument);
    // Gets the entry point's address in the mapping and the reason (kProcessAttach or
    // kProcessDetach); gives what the entry point would return (false refuses an attach).
    using EntryPointHook = std::function<bool(std::uintptr_t entry, std::uint32_t reason)>;
    static constexpr std::uint32_t kProcessDetach = 0;
    static constexpr std::uint32_t kProcessAttach = 1;

    // Why the last loadFromMemory gave false; Mapped after a load that succeeded.
    enum class Outcome {
        None,   // nothing loaded yet
        NotMz,  // no "MZ" at the start
        NtHeadersPastEnd,
        NotPe,          // no "PE\0\0" signature
        NotExecutable,  // file header lacks 0x0002
        NotPe32,        // the optional header is not the 32-bit one
        SectionTablePastEnd,
        BadLayout,  // alignment 0, an absurd size, or headers larger than the image
        MapFailed,
        SectionPastEnd,  // a section's raw data lies outside the image
        BadRelocation,   // a relocation block or target outside the mapping
        BadImport,       // an import descriptor, name or thunk outside the mapping
        ImportNotFound,
        EntryRefused,  // the entry point (or its absence of a hook) refused the attach
        Mapped,
    };

    MemoryModule() = default;
    explicit MemoryModule(EntryPointHook entryHook);
    ~MemoryModule();
    MemoryModule(const MemoryModule&) = delete;
    MemoryModule& operator=(const MemoryModule&) = delete;

    // Frees the module this instance holds, then maps `image`. True when it is mapped and,
    // for a DLL, its entry point accepted the attach.
    bool loadFromMemory(std::span<const std::uint8_t> image, ImportResolver resolver = nullptr,
                        void* argument = nullptr);
    // The address of an export: `name` is an exported name, or an ordinal in decimal.
    // 0 with no module or no such export.
    std::uintptr_t findExport(std::string_view name) const;
    // For a DLL, tells the entry point the module goes away; releases the mapping. Libraries
    // opened for its imports stay open.
    void freeModule();

    std::uintptr_t base() const { return base_; }
    std::size_t mappedSize() const { return size_; }
    Outcome lastOutcome() const { return outcome_; }

private:
    bool fail(Outcome outcome);
    bool applyRelocations(std::uint32_t rva, std::uint32_t preferredBase);
    bool bindImports(std::uint32_t rva, ImportResolver resolver, void* argument);
    bool callEntry(std::uint32_t reason) const;
    bool inMapping(std::uint64_t rva, std::uint64_t length) const;
    // The zero-ended text at `rva`, or no data when it runs past the mapping.
    std::string_view textAt(std::uint32_t rva) const;
    std::uint8_t* at(std::uint32_t rva) const { return mapping_ + rva; }

    EntryPointHook entryHook_;
    std::uint8_t* mapping_ = nullptr;
    std::uintptr_t base_ = 0;
    std::size_t size_ = 0;
    bool dll_ = false;
    std::uint32_t entryPoint_ = 0;
    std::uint32_t exportRva_ = 0;
    std::uint32_t exportSize_ = 0;
    Outcome outcome_ = Outcome::None;
};

}  // namespace bn
