#pragma once

#include <cstdint>
#include <string_view>

namespace bn {

// Our skin engine. It takes a skin block (see skin/skin_block.h) and applies its palette and
// style sheet to the whole application, so every window, report and dialog, open or opened
// later, takes the look. Callers find its entry the way they would find a loaded module's:
// by name or ordinal through its export table.

// The engine's entry: the block's bytes and length, a password (unused by our format, may be
// null) and three integers reserved for the same call. 1 when the skin was applied, 0 when
// the block is not one of ours.
using SkinAttachResFunction = int (*)(const unsigned char* data, int size, const char* password,
                                      int reserved1, int reserved2, int reserved3);

// The address of an export of the engine ("SkinH_AttachRes", or its ordinal "1"); 0 for a name
// it does not export.
std::uintptr_t skinEngineExport(std::string_view name);

}  // namespace bn
