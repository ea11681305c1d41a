#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "store/sqlite_database.h"

namespace bn {

// One table of the store as the program declares it (GBK names).
struct TableDeclaration {
    std::string name;
    std::vector<ColumnDef> columns;
};

// The nine tables of the name data, then our own tables (the name screen's, the birthplaces,
// the classics'), in the order they are created and copied.
const std::vector<TableDeclaration>& nameDataTables();

// Shows one failure of the build to the user (GBK text). Called on the building thread.
using StoreMessageSink = std::function<void(const std::string& message)>;

// The build itself, synchronous: opens ":memory:" on db, creates the nine tables, attaches
// dataFile, copies every table in one transaction, detaches, indexes and checks the copy with
// `PRAGMA quick_check`. Each failure closes
// db and reports once through showMessage. When `cancelled` becomes true the build stops
// at the next step without a message (the program is shutting down). True when the store
// is ready. `onlyTables`, when given, names (GBK) the tables to copy; the others are created
// empty: a command that reads a few tables need not hold the poems in memory.
bool buildNameDataStore(SqliteDatabase& db, const std::string& dataFile,
                        const StoreMessageSink& showMessage,
                        const std::atomic<bool>* cancelled = nullptr,
                        const std::vector<std::string>* onlyTables = nullptr);

// The first problem `PRAGMA quick_check` finds in db (GBK), "" when it finds none.
std::string QuickCheckProblem(SqliteDatabase& db);

// What the user is told when the data turns out damaged, at the load or at a lookup: that
// results cannot be trusted and how to rebuild the file (GBK). `detail` is SQLite's word.
std::string DamagedDataMessage(const std::string& detail);

// Owns the background thread that builds the store at start-up, and makes sure the store is
// never closed while that thread still works on it.
class NameDataStore {
public:
    explicit NameDataStore(SqliteDatabase& db) : db_(db) {}
    ~NameDataStore();
    NameDataStore(const NameDataStore&) = delete;
    NameDataStore& operator=(const NameDataStore&) = delete;

    // Starts the build on its own thread and returns at once. Only the first call builds.
    void startBuild(std::string dataFile, StoreMessageSink showMessage);

    // Blocks until a started build has ended. True when the store is ready.
    bool waitForBuild();
    // The same from any thread (a generation worker, say), without taking over the join.
    bool awaitBuild() const;
    // Without waiting: the build has ended and the store is ready.
    bool ready() const { return finished_ && ready_; }
    // True once a started build has ended without a store (missing or damaged data).
    bool failed() const { return finished_ && !ready_; }

    // Shutdown: stops a build that is still running, waits for its thread, closes the store.
    void close();

private:
    SqliteDatabase& db_;
    std::thread builder_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> ready_{false};
};

}  // namespace bn
