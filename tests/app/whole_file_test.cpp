/*
 * Tests WriteWholeFile and WriteFailureReason in real temporary folders made by test::makeTempDir.
 * Each test writes to a path and then checks several things: the bytes read back, the permission
 * bits, what kind of entry stands at the path, and the number of entries in the folder. That
 * number must not grow, or a temporary file was left behind. Failures are checked through the
 * error code returned by the optional third argument and the text WriteFailureReason gives for it.
 * Links, a pipe and a planted name ending in .tmp show that the write goes through an existing
 * entry instead of replacing it.
 */
#include "app/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/fixture_database.h"
#include "text/gbk.h"

namespace bn {
namespace {

namespace fs = std::filesystem;

// Opens in binary mode so the bytes compare exactly as written; a path that cannot be opened
// yields an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the direct entries of dir of every kind, without recursing; tests compare the count
// before and after a write to catch a leftover temporary file.
size_t entriesIn(const std::string& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) {
        ++n;
    }
    return n;
}

TEST(WholeFileTest, WritesTheBytesUnchangedAndReplacesTheOldFile) {
    const std::string dir = test::makeTempDir();
    const std::string path = dir + "/temp.html";
    // Five bytes built with an explicit length, because the embedded zero byte would cut a plain
    // literal short; the zero and the CR LF pair expose any truncation or line-ending change.
    const std::string first("\xd5\xc5\0\r\n", 5);
    ASSERT_TRUE(WriteWholeFile(path, first));
    EXPECT_EQ(readFile(path), first);
    ASSERT_TRUE(WriteWholeFile(path, "b"));
    EXPECT_EQ(readFile(path), "b");
    // Only the page itself remains, so neither write left a temporary file beside it.
    EXPECT_EQ(entriesIn(dir), 1u);
    // The new file must be readable by others, so a replacement created with owner-only
    // permissions would fail here under the usual umask.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST(WholeFileTest, KeepsTheModeOfTheFileItReplaces) {
    const std::string dir = test::makeTempDir();
    const std::string path = dir + "/config.dat";
    ASSERT_TRUE(WriteWholeFile(path, "a"));
    // Narrows the mode after the first write; the second write must keep exactly owner read and
    // write, not fall back to the default mode.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteWholeFile(path, "b"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(WholeFileTest, FailsWithoutLeavingATemporaryFile) {
    struct Case {
        const char* label;
        // Prepares the folder and returns the path to write.
        std::function<std::string(const std::string& dir)> place;
        // Expected errno, reported through the third argument of WriteWholeFile.
        int error;
        // Expected reason, compared with what gbkToUtf8OrEmpty returns for the text of
        // WriteFailureReason.
        const char* reason;
    };
    const Case cases[] = {
        {"the folder is missing", [](const std::string& dir) { return dir + "/missing/temp.html"; },
         ENOENT, "文件夹不存在"},
        {"a file stands in the folder's place",
         [](const std::string& dir) {
             // A plain file named data makes the parent of the target path something other than a
             // folder, giving ENOTDIR rather than ENOENT.
             std::ofstream(dir + "/data") << "x";
             return dir + "/data/temp.html";
         },
         ENOTDIR, "文件夹不存在"},
        // A folder in the page's place cannot be replaced by a file.
        {"a folder stands in the file's place",
         [](const std::string& dir) {
             fs::create_directory(dir + "/temp.html");
             return dir + "/temp.html";
         },
         EISDIR, "这个位置已经有一个同名的文件夹"},
        {"the folder is read-only",
         [](const std::string& dir) {
             // Removes only the owner's write bit from the fresh folder, so creating any new entry
             // in it fails with EACCES.
             fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
             return dir + "/list.txt";
         },
         EACCES, "没有写入这个文件夹的权限"},
    };
    for (const Case& c : cases) {
        const std::string dir = test::makeTempDir();
        const std::string path = c.place(dir);
        // If the folder is still writable after losing the bit, as for a privileged user, this
        // case cannot fail as expected; write permission is restored before skipping it.
        if (c.error == EACCES && ::access(dir.c_str(), W_OK) == 0) {
            fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
            continue;  // root writes anywhere
        }
        const size_t before = entriesIn(dir);
        int error = 0;
        EXPECT_FALSE(WriteWholeFile(path, "x", &error)) << c.label;
        EXPECT_EQ(error, c.error) << c.label;
        EXPECT_EQ(gbkToUtf8OrEmpty(WriteFailureReason(error)), c.reason) << c.label;
        // Write permission comes back before the count, so the read-only case does not leave a
        // folder that can no longer be written to.
        fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
        // The count must match the one taken before: a failed write must not leave its temporary
        // file behind.
        EXPECT_EQ(entriesIn(dir), before) << c.label;
    }
    // Any other error is named in the system's words.
    EXPECT_FALSE(WriteFailureReason(EIO).empty());
}

// What stands in the file's place decides how it is written: nothing in its place is ever
// followed into another file by accident, and a link or a device is never replaced.
TEST(WholeFileTest, WritesThroughLinksAndDevicesWithoutReplacingThem) {
    struct Case {
        const char* label;
        // Prepares dir and gives the path to write; `target` is where the bytes must end up
        // ("" when the write must be refused).
        std::function<std::string(const std::string& dir, std::string& target)> prepare;
        bool linkStays;
    };
    const Case cases[] = {
        {"link to a regular file",
         [](const std::string& dir, std::string& target) {
             target = dir + "/real.html";
             std::ofstream(target) << "old";
             fs::create_symlink(target, dir + "/page.html");
             return dir + "/page.html";
         },
         true},
        {"relative link into a sub-folder",
         [](const std::string& dir, std::string& target) {
             fs::create_directory(dir + "/sub");
             target = dir + "/sub/real.html";
             std::ofstream(target) << "old";
             // Relative link text resolves against the link's own folder, so the bytes must land
             // in dir/sub/real.html.
             fs::create_symlink("sub/real.html", dir + "/page.html");
             return dir + "/page.html";
         },
         true},
        {"dangling link",
         [](const std::string& dir, std::string& target) {
             target.clear();
             fs::create_symlink(dir + "/nowhere.html", dir + "/page.html");
             return dir + "/page.html";
         },
         true},
        {"link to a folder",
         [](const std::string& dir, std::string& target) {
             target.clear();
             fs::create_directory(dir + "/folder");
             fs::create_symlink(dir + "/folder", dir + "/page.html");
             return dir + "/page.html";
         },
         true},
    };
    for (const Case& c : cases) {
        const std::string dir = test::makeTempDir();
        std::string target;
        const std::string path = c.prepare(dir, target);
        const size_t entriesBefore = entriesIn(dir);
        // The write must succeed exactly when a target was set, so the dangling link and the link
        // to a folder are refused.
        EXPECT_EQ(WriteWholeFile(path, "new"), !target.empty()) << c.label;
        if (!target.empty()) {
            EXPECT_EQ(readFile(target), "new") << c.label;
        }
        // symlink_status inspects the path without following it: the link must still be there
        // after the write, not replaced by a regular file.
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(path)), c.linkStays) << c.label;
        EXPECT_EQ(entriesIn(dir), entriesBefore) << c.label << ": nothing left behind";
        // The dangling link's destination is never created, not even by the refused write.
        EXPECT_FALSE(fs::exists(dir + "/nowhere.html")) << c.label;
    }
}

TEST(WholeFileTest, WritesIntoAPipeInPlace) {
    const std::string dir = test::makeTempDir();
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody reads yet: the write fails at once instead of waiting for a reader.
    EXPECT_FALSE(WriteWholeFile(fifo, "x"));
    // Opening the read end with O_NONBLOCK returns at once without a writer; once it is open, a
    // writer can open the pipe and the second write succeeds.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(WriteWholeFile(fifo, "score"));
    char buffer[16] = {};
    // Exactly the five bytes of score arrive through the pipe, nothing from the first, failed
    // attempt.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "score");
    ::close(reader);
    struct stat info {};
    // lstat inspects the pipe itself: it must still be a FIFO, not a regular file put in its
    // place, and remain the folder's only entry.
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(entriesIn(dir), 1u);
}

// The temporary file gets a name of its own each time: a file or link planted under the old
// fixed name is neither followed nor overwritten.
TEST(WholeFileTest, IgnoresWhatLiesUnderAPredictableTemporaryName) {
    const std::string dir = test::makeTempDir();
    const std::string victim = dir + "/victim";
    std::ofstream(victim) << "keep";
    // Plants a link named after the target plus .tmp, pointing at another file.
    fs::create_symlink(victim, dir + "/config.dat.tmp");
    ASSERT_TRUE(WriteWholeFile(dir + "/config.dat", "settings"));
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_EQ(readFile(dir + "/config.dat"), "settings");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir + "/config.dat.tmp")));
    // Three entries: the other file, the planted link and the new config.dat; the write added no
    // leftover temporary file.
    EXPECT_EQ(entriesIn(dir), 3u);
}

}  // namespace
}  // namespace bn
