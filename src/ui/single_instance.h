#pragma once

#include <QLockFile>
#include <memory>

namespace bn {

// Marks the running instance with a lock file in the user's runtime directory. The lock
// lives as long as this object; a stale lock of a crashed instance is taken over.
class SingleInstanceGuard {
public:
    // False when another instance of the program holds the lock.
    bool acquire();

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace bn
