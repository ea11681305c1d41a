#include "skin/skin_block.h"

#include <cctype>

namespace bn {
namespace {

constexpr std::string_view kMagic = ".SHE\n";

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

std::optional<SkinBlock> parseSkinBlock(std::string_view bytes) {
    if (!bytes.starts_with(kMagic)) {
        return std::nullopt;
    }
    bytes.remove_prefix(kMagic.size());
    SkinBlock skin;
    for (;;) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt;  // no empty line before the sheet
        }
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        if (line.empty()) {
            break;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            return std::nullopt;
        }
        const std::string key(line.substr(0, eq));
        const std::string value(line.substr(eq + 1));
        if (key == "name") {
            skin.name = value;
        } else if (key.front() == '@') {
            skin.colours[key.substr(1)] = value;
        } else {
            skin.roles.emplace_back(key, value);
        }
    }
    if (skin.name.empty()) {
        return std::nullopt;
    }
    skin.styleSheet.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] != '@') {
            skin.styleSheet += bytes[i++];
            continue;
        }
        std::size_t end = i + 1;
        while (end < bytes.size() && isNameChar(bytes[end])) {
            ++end;
        }
        const auto it = skin.colours.find(std::string(bytes.substr(i + 1, end - i - 1)));
        if (it == skin.colours.end()) {
            return std::nullopt;
        }
        skin.styleSheet += it->second;
        i = end;
    }
    return skin;
}

std::string roleColour(const SkinBlock& skin, std::string_view role) {
    for (const auto& [key, value] : skin.roles) {
        if (key == role) {
            return value;
        }
    }
    return {};
}

}  // namespace bn
