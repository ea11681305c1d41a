#include "app/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/gbk.h"

namespace bn {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only durable once the folder's entry is on disk too.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool replaceRegularFile(const std::string& path, std::string_view bytes, mode_t mode) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());  // O_CREAT | O_EXCL under a fresh name
    if (fd < 0) {
        return false;
    }
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int why = errno;
        ::unlink(temp.c_str());
        errno = why;
        return false;
    }
    syncFolder(parentOf(path));
    return true;
}

// A device or a pipe: written in place. Opened without blocking, so a pipe nobody reads
// fails instead of hanging the program.
bool writeInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    bool ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && writeAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool writeWholeFile(const std::string& path, std::string_view bytes) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT && replaceRegularFile(path, bytes, 0644);
    }
    if (S_ISLNK(info.st_mode)) {
        char target[PATH_MAX];
        if (::realpath(path.c_str(), target) == nullptr) {
            return false;  // a dangling or looping link
        }
        const std::string resolved(target);
        if (::lstat(resolved.c_str(), &info) != 0) {
            return false;
        }
        if (S_ISDIR(info.st_mode)) {
            errno = EISDIR;
            return false;
        }
        return S_ISREG(info.st_mode) ? replaceRegularFile(resolved, bytes, info.st_mode & 07777)
                                     : writeInPlace(resolved, bytes);
    }
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return S_ISREG(info.st_mode) ? replaceRegularFile(path, bytes, info.st_mode & 07777)
                                 : writeInPlace(path, bytes);
}

}  // namespace

std::string WriteFailureReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return utf8ToGbkOrEmpty("没有写入这个文件夹的权限");
        case EISDIR:
            return utf8ToGbkOrEmpty("这个位置已经有一个同名的文件夹");
        case EROFS:
            return utf8ToGbkOrEmpty("磁盘是只读的");
        case ENOSPC:
        case EDQUOT:
            return utf8ToGbkOrEmpty("磁盘空间不足");
        case ENOENT:
        case ENOTDIR:
            return utf8ToGbkOrEmpty("文件夹不存在");
        case ELOOP:
            return utf8ToGbkOrEmpty("这个位置的链接指向不存在的文件");
        default:
            // The system's own words, as far as GBK can hold them.
            return utf8ToGbkOrEmpty(std::strerror(error));
    }
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, int* error) {
    errno = 0;
    const bool ok = writeWholeFile(path, bytes);
    if (!ok && error != nullptr) {
        *error = errno != 0 ? errno : EIO;
    }
    return ok;
}

}  // namespace bn
