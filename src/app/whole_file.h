#pragma once

#include <string>
#include <string_view>

namespace bn {

// Writes bytes to path as a whole, the one writer of settings, pages and exports:
// - a missing path or a regular file gets a fresh temporary file beside it (created
//   exclusively under a unique name, so nothing already in its place is followed), synced to
//   disk and renamed over it, so a reader or a crash never sees half a file;
// - a symbolic link is followed and its target written by the same rules, so the link stays;
//   a link that leads nowhere is refused rather than made to create its target;
// - anything else that takes writes (a device, a pipe) is written directly, never replaced.
// False when the bytes could not be written; nothing is left behind then, and `error` (when
// given) holds the errno value that says why (EISDIR for a folder in the file's place).
bool WriteWholeFile(const std::string& path, std::string_view bytes, int* error = nullptr);

// Why a write failed, for the message the user gets (GBK): the errno value of WriteWholeFile
// in plain words (the folder is missing, may not be written, a folder stands in the file's
// place, the disk is full or read-only), else the system's own text of it.
std::string WriteFailureReason(int error);

}  // namespace bn
