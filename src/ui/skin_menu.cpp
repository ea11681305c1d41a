#include "ui/skin_menu.h"

#include <QAction>
#include <QLabel>
#include <QResource>

#include "skin/skin_block.h"
#include "ui/skin_engine.h"

namespace bn {
namespace {

// The carried block of an entry; the resources are stored uncompressed, so its bytes live in
// the executable for as long as the process runs.
QResource skinResource(int entry) {
    return QResource(
        QStringLiteral(":/skins/%1.she").arg(skinBlockEntry(entry), 2, 10, QLatin1Char('0')));
}

}  // namespace

bool applySkin(int entry) {
    if (entry < 1 || entry > kSkinCount) {
        return false;
    }
    const auto attach =
        reinterpret_cast<SkinAttachResFunction>(skinEngineExport("SkinH_AttachRes"));
    if (attach == nullptr) {
        return false;
    }
    const QResource block = skinResource(entry);
    if (!block.isValid() || block.compressionAlgorithm() != QResource::NoCompression) {
        return false;
    }
    return attach(block.data(), static_cast<int>(block.size()), nullptr, 0, 0, 0) != 0;
}

QString skinName(int entry) {
    if (entry < 1 || entry > kSkinCount) {
        return {};
    }
    const QResource block = skinResource(entry);
    const auto skin = parseSkinBlock(
        {reinterpret_cast<const char*>(block.data()), static_cast<std::size_t>(block.size())});
    return skin ? QString::fromStdString(skin->name) : QString();
}

SkinMenu::SkinMenu(QAction* item, QLabel* status, QObject* parent)
    : QObject(parent), status_(status) {
    connect(item, &QAction::triggered, this, [this] { nextSkin(); });
}

std::optional<int> SkinMenu::nextSkin() {
    const std::optional<int> entry = counter_.click();
    if (!entry || !applySkin(*entry)) {
        return std::nullopt;
    }
    if (status_ != nullptr) {
        status_->setText(QStringLiteral("皮肤：%1（第 %2 款，共 %3 款）")
                             .arg(skinName(*entry))
                             .arg(*entry)
                             .arg(kSkinCount));
    }
    return entry;
}

}  // namespace bn
