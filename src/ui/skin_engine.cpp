#include "ui/skin_engine.h"

#include <QApplication>
#include <QMetaEnum>
#include <QPalette>
#include <QStyle>
#include <array>

#include "memorymodule/export_lookup.h"
#include "skin/skin_block.h"

namespace bn {
namespace {

std::optional<QPalette::ColorRole> colourRole(std::string_view key) {
    static const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    bool ok = false;
    const int value = roles.keyToValue(std::string(key).c_str(), &ok);
    if (!ok || value == QPalette::NoRole || value >= QPalette::NColorRoles) {
        return std::nullopt;
    }
    return static_cast<QPalette::ColorRole>(value);
}

int SkinH_AttachRes(const unsigned char* data, int size, const char* /*password*/,
                    int /*reserved1*/, int /*reserved2*/, int /*reserved3*/) {
    if (data == nullptr || size <= 0) {
        return 0;
    }
    const auto skin =
        parseSkinBlock({reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)});
    if (!skin) {
        return 0;
    }
    // From the style's own palette, so nothing of the skin before remains.
    QPalette palette = QApplication::style()->standardPalette();
    constexpr std::string_view kDisabled = "Disabled.";
    for (const auto& [key, value] : skin->roles) {
        const bool disabled = key.starts_with(kDisabled);
        const auto role = colourRole(disabled ? key.substr(kDisabled.size()) : key);
        const QColor colour(QString::fromStdString(value));
        if (!role || !colour.isValid()) {
            continue;
        }
        if (disabled) {
            palette.setColor(QPalette::Disabled, *role, colour);
        } else {
            palette.setColor(QPalette::Active, *role, colour);
            palette.setColor(QPalette::Inactive, *role, colour);
            // Roles the block leaves for disabled widgets look as when enabled.
            if (roleColour(*skin, std::string(kDisabled) + key).empty()) {
                palette.setColor(QPalette::Disabled, *role, colour);
            }
        }
    }
    QApplication::setPalette(palette);
    qApp->setStyleSheet(QString::fromStdString(skin->styleSheet));
    return 1;
}

// The engine's export table, in the shape of a module's: one function, ordinal 1.
class EngineExports final : public ExportTable {
public:
    std::uint32_t ordinalBase() const override { return 1; }
    std::uint32_t functionCount() const override { return kFunctions.size(); }
    std::uintptr_t functionAddress(std::uint32_t index) const override {
        return reinterpret_cast<std::uintptr_t>(kFunctions.at(index));
    }
    std::uint32_t nameCount() const override { return 1; }
    std::string_view packedNames() const override { return {kNames, sizeof kNames - 1}; }
    std::uint32_t nameOrdinal(std::uint32_t k) const override { return k; }

private:
    static constexpr std::array<SkinAttachResFunction, 1> kFunctions = {&SkinH_AttachRes};
    static constexpr char kNames[] = "SkinH_AttachRes\0";
};

}  // namespace

std::uintptr_t skinEngineExport(std::string_view name) {
    static const EngineExports exports;
    return findExportIn(exports, name);
}

}  // namespace bn
