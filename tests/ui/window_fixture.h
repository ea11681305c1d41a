#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "store/name_data_store.h"
#include "store/sqlite_database.h"
#include "support/fixture_database.h"
#include "ui/main_window.h"

namespace bn::test {

inline QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A program directory with the fixture database, and a main window created on it.
struct WindowFixture {
    std::string dir = makeTempDir();
    SqliteDatabase db;
    NameDataStore store{db};
    std::unique_ptr<MainWindow> window;

    // `extraSql` (UTF-8 statements) adds rows to the fixture before the store copies it.
    explicit WindowFixture(const std::string& configText = {}, bool waitForStore = true,
                           const std::vector<std::string>& extraSql = {}) {
        std::filesystem::create_directories(dir + "/data");
        createFixtureDatabase(dir + "/data/namedata.db");
        if (!extraSql.empty() && !runSql(dir + "/data/namedata.db", extraSql)) {
            qFatal("fixture rows refused");
        }
        if (!configText.empty()) {
            std::ofstream(dir + "/config.dat", std::ios::binary) << configText;
        }
        window = std::make_unique<MainWindow>(AppContext{db, store, ProgramPaths(dir)});
        window->create();
        if (waitForStore) {
            store.waitForBuild();
        }
    }
    template <typename T>
    T* find(const char* name) {
        T* w = window->findChild<T*>(q(name));
        if (w == nullptr) {
            qFatal("no widget %s", name);
        }
        return w;
    }
    QAction* action(const char* name) { return find<QAction>(name); }
    int page() { return find<QTabWidget>("高级选择夹1")->currentIndex(); }
};

// Answers the next message box with OK and keeps its text, so a test can run code that asks
// the user and then check what was asked.
class NoticeCatcher {
public:
    NoticeCatcher() {
        QTimer::singleShot(0, [this] { poll(); });
    }
    QString text() const { return text_; }

private:
    void poll() {
        if (QMessageBox* box = shownBox()) {
            text_ = box->text();
            box->accept();
            return;
        }
        if (++tries_ < 200) {
            QTimer::singleShot(10, [this] { poll(); });
        }
    }
    // A modal box, or one the generation worker shows without blocking the window.
    static QMessageBox* shownBox() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            return box;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
                return box;
            }
        }
        return nullptr;
    }
    QString text_;
    int tries_ = 0;
};

}  // namespace bn::test
