#include "ui/single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace bn {

bool SingleInstanceGuard::acquire() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    QDir().mkpath(dir);
    lock_ = std::make_unique<QLockFile>(dir + QStringLiteral("/babyname.lock"));
    // A lock whose owner process is gone is stale and removed by tryLock.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

}  // namespace bn
