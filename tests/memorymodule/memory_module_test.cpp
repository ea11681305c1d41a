#include "memorymodule/memory_module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "memorymodule/pe_image_builder.h"

namespace bn {
namespace {

using test::buildPeImage;
using test::PeImage;
using test::PeImageLayout;
using Outcome = MemoryModule::Outcome;

std::uint32_t read32(std::uintptr_t address) {
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const void*>(address), 4);
    return value;
}

PeImageLayout fullLayout() {
    PeImageLayout layout;
    layout.pointers = {0x31001000, 0x31001234, 0xfffffff0};
    layout.exportFunctions = {0x1010, 0x1020, 0, 0x1040};
    layout.exportNames = {{"SkinH_Attach", 0}, {"SkinH_AttachRes", 1}, {"Empty", 2}};
    layout.imports = {{"KERNEL32.dll", {"GetTickCount", "Sleep"}, {17}},
                      {"USER32.dll", {"MessageBoxA"}, {}}};
    return layout;
}

// Records every question and answers with a small address by the function's text.
struct RecordingResolver {
    std::vector<std::pair<std::string, std::string>> asked;
    std::map<std::string, std::uintptr_t> answers;

    static std::uintptr_t resolve(const char* library, const char* function, void* argument) {
        auto* self = static_cast<RecordingResolver*>(argument);
        self->asked.emplace_back(library, function);
        const auto it = self->answers.find(function);
        return it == self->answers.end() ? 0 : it->second;
    }
};

RecordingResolver knowingResolver() {
    RecordingResolver r;
    r.answers = {
        {"GetTickCount", 0x7001}, {"Sleep", 0x7002}, {"17", 0x7017}, {"MessageBoxA", 0x7100}};
    return r;
}

TEST(MemoryModule, MapsHeadersAndSectionAtThePreferredBase) {
    const PeImage image = buildPeImage(fullLayout());
    RecordingResolver resolver = knowingResolver();
    MemoryModule module;
    ASSERT_TRUE(module.loadFromMemory(image.bytes, &RecordingResolver::resolve, &resolver));
    EXPECT_EQ(module.lastOutcome(), Outcome::Mapped);
    EXPECT_EQ(module.base(), 0x31000000u);
    const auto* mapped = reinterpret_cast<const std::uint8_t*>(module.base());
    // Headers up to the end of the section table, then zeros up to the section.
    const std::uint32_t headers = image.sectionHeaderOffset + 40;
    EXPECT_EQ(std::memcmp(mapped, image.bytes.data(), headers), 0);
    EXPECT_EQ(mapped[headers], 0);
    EXPECT_EQ(mapped[image.sectionRva - 1], 0);
    // The section's exports lie where the image put them (relocated pointers and bound
    // thunks aside, which the other tests check).
    const std::uint32_t from = image.exportRva;
    const std::uint32_t to = image.importDescriptorsRva;
    EXPECT_EQ(std::memcmp(mapped + from, image.bytes.data() + image.fileOffset(from), to - from),
              0);
    // At the preferred base the relocations add nothing.
    EXPECT_EQ(read32(module.base() + image.pointersRva), 0x31001000u);
}

TEST(MemoryModule, SizeIsTheLargerOfSizeOfImageAndTheAlignedSectionEnd) {
    struct Case {
        const char* what;
        std::uint32_t sizeOfImage;
        std::uint32_t virtualSize;
        std::uint32_t alignment;
        std::size_t expected;
    };
    const PeImage plain = buildPeImage(fullLayout());
    const std::uint32_t raw = plain.get32(plain.sectionHeaderOffset + 16);
    const Case cases[] = {
        {"SizeOfImage beyond the section", 0x8000, 0, 0x1000, 0x8000},
        {"raw data beyond SizeOfImage", 0x1000, 0, 0x200, 0x1000 + raw},
        {"virtual size beyond the raw data", 0x1000, 0x3456, 0x1000, 0x5000},
        // Only the low 16 bits of VirtualSize count.
        {"virtual size's high bits ignored", 0x1000, 0x10010, 0x200, 0x1000 + raw},
        {"aligned up to SectionAlignment", 0x1000, 0x1801, 0x800, 0x3000},
    };
    for (const Case& c : cases) {
        PeImageLayout layout = fullLayout();
        layout.imports.clear();
        layout.imageBase = 0;  // anywhere
        layout.sizeOfImage = c.sizeOfImage;
        layout.sectionVirtualSize = c.virtualSize;
        layout.sectionAlignment = c.alignment;
        MemoryModule module;
        ASSERT_TRUE(module.loadFromMemory(buildPeImage(layout).bytes)) << c.what;
        EXPECT_EQ(module.mappedSize(), c.expected) << c.what;
    }
}

TEST(MemoryModule, ASectionAtAddressZeroIsNotCopiedOverTheHeaders) {
    PeImageLayout layout = fullLayout();
    layout.pointers.clear();  // nothing to relocate or bind into the missing section
    layout.imports.clear();
    layout.sizeOfImage = 0x4000;
    PeImage image = buildPeImage(layout);
    image.put32(image.sectionHeaderOffset + 12, 0);
    MemoryModule module;
    ASSERT_TRUE(module.loadFromMemory(image.bytes));
    const auto* mapped = reinterpret_cast<const std::uint8_t*>(module.base());
    EXPECT_EQ(std::memcmp(mapped, image.bytes.data(), image.sectionHeaderOffset + 40), 0);
    EXPECT_EQ(mapped[image.sectionHeaderOffset + 40], 0);
}

TEST(MemoryModule, ASecondImageAtATakenBaseIsRelocatedByHighLowEntriesOnly) {
    PeImageLayout layout = fullLayout();
    layout.imports.clear();
    // An absolute (type 0) entry is padding and a 64-bit (type 10) entry has no place in a
    // 32-bit image: both leave their words alone.
    layout.pointers = {0x31001000, 0x31001234, 0xfffffff0, 0x11111111, 0x22222222};
    PeImage image = buildPeImage(layout);
    // Turn the entries of the last two words into the other types.
    const std::uint32_t entries = image.fileOffset(image.relocationRva) + 8;
    image.put16(entries + 2 * 3, 0x0000 | 12);
    image.put16(entries + 2 * 4, 0xa000 | 16);

    MemoryModule first;
    ASSERT_TRUE(first.loadFromMemory(image.bytes));
    ASSERT_EQ(first.base(), 0x31000000u);
    MemoryModule second;
    ASSERT_TRUE(second.loadFromMemory(image.bytes));
    ASSERT_NE(second.base(), 0u);
    ASSERT_NE(second.base(), 0x31000000u);
    const auto delta = static_cast<std::uint32_t>(second.base() - 0x31000000u);
    const std::uintptr_t words = second.base() + image.pointersRva;
    EXPECT_EQ(read32(words), 0x31001000u + delta);
    EXPECT_EQ(read32(words + 4), 0x31001234u + delta);
    EXPECT_EQ(read32(words + 8), 0xfffffff0u + delta);  // wraps at 32 bits
    EXPECT_EQ(read32(words + 12), 0x11111111u);
    EXPECT_EQ(read32(words + 16), 0x22222222u);
}

TEST(MemoryModule, ImportsAreBoundThroughTheResolverByNameAndOrdinal) {
    const PeImage image = buildPeImage(fullLayout());
    RecordingResolver resolver = knowingResolver();
    MemoryModule module;
    ASSERT_TRUE(module.loadFromMemory(image.bytes, &RecordingResolver::resolve, &resolver));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"KERNEL32.dll", "GetTickCount"},
        {"KERNEL32.dll", "Sleep"},
        {"KERNEL32.dll", "17"},
        {"USER32.dll", "MessageBoxA"}};
    EXPECT_EQ(resolver.asked, expected);
    const std::uintptr_t kernel = module.base() + image.importThunkRvas[0];
    EXPECT_EQ(read32(kernel), 0x7001u);
    EXPECT_EQ(read32(kernel + 4), 0x7002u);
    EXPECT_EQ(read32(kernel + 8), 0x7017u);
    EXPECT_EQ(read32(kernel + 12), 0u);  // the end of the array stays
    EXPECT_EQ(read32(module.base() + image.importThunkRvas[1]), 0x7100u);
}

TEST(MemoryModule, AnImportTheResolverDoesNotKnowGoesToTheSystem) {
    PeImageLayout layout = fullLayout();
    layout.imports = {{"libc.so.6", {"strlen"}, {}}};
    const PeImage image = buildPeImage(layout);
    RecordingResolver resolver;  // knows nothing
    MemoryModule module;
    const bool loaded = module.loadFromMemory(image.bytes, &RecordingResolver::resolve, &resolver);
    ASSERT_EQ(resolver.asked.size(), 1u);
    void* libc = ::dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libc, nullptr);
    const auto strlenAddress = reinterpret_cast<std::uintptr_t>(::dlsym(libc, "strlen"));
    ::dlclose(libc);
    // The image's slot holds 32 bits; a library mapped above them cannot be bound.
    if (strlenAddress > UINT32_MAX) {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(module.lastOutcome(), Outcome::ImportNotFound);
    } else {
        ASSERT_TRUE(loaded);
        EXPECT_EQ(read32(module.base() + image.importThunkRvas[0]), strlenAddress);
    }
}

TEST(MemoryModule, TheEntryPointHookSeesAttachThenDetach) {
    PeImageLayout layout = fullLayout();
    layout.imports.clear();
    layout.entryPoint = 0x1010;
    std::vector<std::pair<std::uintptr_t, std::uint32_t>> calls;
    MemoryModule module([&calls](std::uintptr_t entry, std::uint32_t reason) {
        calls.emplace_back(entry, reason);
        return true;
    });
    ASSERT_TRUE(module.loadFromMemory(buildPeImage(layout).bytes));
    const std::uintptr_t entry = module.base() + 0x1010;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(entry, MemoryModule::kProcessAttach));
    // A second load frees the first module before mapping the new one.
    ASSERT_TRUE(module.loadFromMemory(buildPeImage(layout).bytes));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], std::make_pair(entry, MemoryModule::kProcessDetach));
    module.freeModule();
    EXPECT_EQ(module.base(), 0u);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].second, MemoryModule::kProcessDetach);
    EXPECT_EQ(module.findExport("SkinH_AttachRes"), 0u);
}

TEST(MemoryModule, AnExecutableOrADllWithoutEntryPointNeedsNoHook) {
    for (const bool dll : {false, true}) {
        PeImageLayout layout = fullLayout();
        layout.imports.clear();
        layout.dll = dll;
        layout.entryPoint = dll ? 0 : 0x1010;  // an executable's entry point is not called
        MemoryModule module;
        EXPECT_TRUE(module.loadFromMemory(buildPeImage(layout).bytes)) << dll;
    }
}

TEST(MemoryModule, FindExportByNameAndOrdinal) {
    PeImageLayout layout = fullLayout();
    layout.imports.clear();
    layout.ordinalBase = 5;
    // A name whose ordinal is out of range is passed over for a later one of the same name.
    layout.exportNames = {{"Broken", 9},          {"SkinH_Attach", 0}, {"Broken", 3},
                          {"SkinH_AttachRes", 1}, {"Empty", 2},        {"SkinH_AttachRes", 3}};
    MemoryModule module;
    EXPECT_EQ(module.findExport("SkinH_AttachRes"), 0u);  // nothing loaded
    ASSERT_TRUE(module.loadFromMemory(buildPeImage(layout).bytes));
    const std::uintptr_t base = module.base();
    const std::pair<const char*, std::uintptr_t> cases[] = {
        {"SkinH_AttachRes", base + 0x1020},  // the first of two
        {"SkinH_Attach", base + 0x1010},
        {"Broken", base + 0x1040},
        {"skinh_attachres", 0},  // case counts
        {"SkinH_AttachRe", 0},
        {"Empty", 0},  // its function slot is 0
        {"", 0},
        {"5", base + 0x1010},  // ordinal = index + base
        {"6", base + 0x1020},
        {"7", 0},  // an empty slot
        {"8", base + 0x1040},
        {"9", 0},  // past the last function
        {"4", 0},  // below the base
        {"-1", 0},
        {"05", 0},  // not a decimal number that reads back the same: a name, and no such name
        {"5x", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(module.findExport(name), expected) << name;
    }
}

TEST(MemoryModule, NamesAreWalkedOneAfterTheOtherFromTheFirst) {
    PeImageLayout layout = fullLayout();
    layout.imports.clear();
    PeImage image = buildPeImage(layout);
    // Only AddressOfNames[0] is read: later entries of the array may say anything.
    image.put32(image.fileOffset(image.exportNamesTableRva) + 4, 0xdeadbeef);
    image.put32(image.fileOffset(image.exportNamesTableRva) + 8, 0);
    MemoryModule module;
    ASSERT_TRUE(module.loadFromMemory(image.bytes));
    EXPECT_EQ(module.findExport("SkinH_AttachRes"), module.base() + 0x1020);
}

// ---- refusals --------------------------------------------------------------------------

struct Refusal {
    const char* what;
    std::function<void(PeImage&)> damage;
    Outcome outcome;
};

TEST(MemoryModule, RefusesDamagedImagesAndKeepsNothingMapped) {
    auto opt = [](PeImage& i, std::uint32_t field, std::uint32_t value) {
        i.put32(i.optionalHeaderOffset() + field, value);
    };
    const Refusal refusals[] = {
        {"no MZ", [](PeImage& i) { i.bytes[0] = 'X'; }, Outcome::NotMz},
        {"shorter than a DOS header", [](PeImage& i) { i.bytes.resize(40); }, Outcome::NotMz},
        {"NT headers past the end",
         [](PeImage& i) { i.put32(0x3c, static_cast<std::uint32_t>(i.bytes.size()) - 247); },
         Outcome::NtHeadersPastEnd},
        {"e_lfanew far out", [](PeImage& i) { i.put32(0x3c, 0xfffffff0); },
         Outcome::NtHeadersPastEnd},
        {"no PE signature", [](PeImage& i) { i.bytes[i.ntOffset + 2] = 1; }, Outcome::NotPe},
        {"not an executable image", [](PeImage& i) { i.put16(i.ntOffset + 22, 0x2100); },
         Outcome::NotExecutable},
        {"a PE32+ optional header", [](PeImage& i) { i.put16(i.optionalHeaderOffset(), 0x20b); },
         Outcome::NotPe32},
        {"section table past the end", [](PeImage& i) { i.put16(i.ntOffset + 6, 200); },
         Outcome::SectionTablePastEnd},
        {"section alignment 0", [opt](PeImage& i) { opt(i, 32, 0); }, Outcome::BadLayout},
        {"absurd SizeOfImage", [opt](PeImage& i) { opt(i, 56, 0xf0000000); }, Outcome::BadLayout},
        {"section raw data past the end",
         [](PeImage& i) { i.put32(i.sectionHeaderOffset + 20, 0x10000); }, Outcome::SectionPastEnd},
        {"relocation block shorter than its header",
         [](PeImage& i) { i.put32(i.fileOffset(i.relocationRva) + 4, 4); }, Outcome::BadRelocation},
        {"relocation target outside the mapping",
         [](PeImage& i) { i.put32(i.fileOffset(i.relocationRva), 0x7fff0000); },
         Outcome::BadRelocation},
        {"relocation directory outside the mapping",
         [opt](PeImage& i) { opt(i, 96 + 8 * 5, 0x7fff0000); }, Outcome::BadRelocation},
        {"import library name outside the mapping",
         [](PeImage& i) { i.put32(i.fileOffset(i.importDescriptorsRva) + 12, 0x7fff0000); },
         Outcome::BadImport},
        {"import thunk array outside the mapping",
         [](PeImage& i) { i.put32(i.fileOffset(i.importDescriptorsRva) + 16, 0x7fff0000); },
         Outcome::BadImport},
        {"an import nobody knows",
         [](PeImage& i) {
             const std::uint32_t thunk = i.fileOffset(i.importThunkRvas[1]);
             i.put32(thunk, 0x80000000u | 4242);
         },
         Outcome::ImportNotFound},
        {"a DLL entry point and no hook to run it", [opt](PeImage& i) { opt(i, 16, 0x1010); },
         Outcome::EntryRefused},
    };
    for (const Refusal& r : refusals) {
        PeImage image = buildPeImage(fullLayout());
        r.damage(image);
        RecordingResolver resolver = knowingResolver();
        MemoryModule module;
        EXPECT_FALSE(module.loadFromMemory(image.bytes, &RecordingResolver::resolve, &resolver))
            << r.what;
        EXPECT_EQ(module.lastOutcome(), r.outcome) << r.what;
        EXPECT_EQ(module.base(), 0u) << r.what;
        EXPECT_EQ(module.mappedSize(), 0u) << r.what;
        EXPECT_EQ(module.findExport("SkinH_AttachRes"), 0u) << r.what;
    }
}

TEST(MemoryModule, ARefusedAttachIsFollowedByADetachAndUnmaps) {
    PeImageLayout layout = fullLayout();
    layout.imports.clear();
    layout.entryPoint = 0x1010;
    std::vector<std::uint32_t> reasons;
    MemoryModule module([&reasons](std::uintptr_t, std::uint32_t reason) {
        reasons.push_back(reason);
        return false;
    });
    EXPECT_FALSE(module.loadFromMemory(buildPeImage(layout).bytes));
    EXPECT_EQ(reasons, (std::vector<std::uint32_t>{MemoryModule::kProcessAttach,
                                                   MemoryModule::kProcessDetach}));
    EXPECT_EQ(module.lastOutcome(), Outcome::EntryRefused);
    EXPECT_EQ(module.base(), 0u);
    // The preferred base is free again for the next image.
    MemoryModule next;
    layout.entryPoint = 0;
    ASSERT_TRUE(next.loadFromMemory(buildPeImage(layout).bytes));
    EXPECT_EQ(next.base(), 0x31000000u);
}

}  // namespace
}  // namespace bn
