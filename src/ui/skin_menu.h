#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "skin/skin_table.h"

class QAction;
class QLabel;

namespace bn {

// Applies skin entry `entry` (1..79) of the carried skins: finds the engine's
// "SkinH_AttachRes" through its export table and hands it the block, with no password and
// 0, 0, 0. False when there is no such entry or the engine refused it.
bool applySkin(int entry);
// The name the block of entry `entry` carries, empty for no such entry.
QString skinName(int entry);

// "更换皮肤": every trigger of the item applies the next entry, 1 to 79, and names it on the
// status label; after the 79th the item does nothing until the next start.
class SkinMenu : public QObject {
    Q_OBJECT
public:
    SkinMenu(QAction* item, QLabel* status, QObject* parent);

    // The item's handler; the entry applied, if any.
    std::optional<int> nextSkin();
    int counter() const { return counter_.next(); }

private:
    SkinCounter counter_;
    QPointer<QLabel> status_;
};

}  // namespace bn
