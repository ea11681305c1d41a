// Prints how long the main window takes to become visible: from process start to the first
// frame of a created LumoBaoBaoMain, with the store build running behind it as in the
// program. Run it several times (or under a whole-process timer) and quote the median.
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/program_paths.h"
#include "store/name_data_store.h"
#include "store/sqlite_database.h"
#include "ui/app_style.h"
#include "ui/main_window.h"

namespace {

// Milliseconds since the kernel started this process.
double msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) {
            startTicks = std::stoull(field);
        }
    }
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return (uptime - double(startTicks) / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bn::applyAppStyle(app);
    const double beforeWindow = msSinceProcessStart();
    QElapsedTimer timer;
    timer.start();
    bn::SqliteDatabase db;
    bn::NameDataStore store(db);
    const std::string dir = argc > 1 ? argv[1] : bn::ProgramPaths::forRunningProgram().programDir();
    bn::MainWindow window(bn::AppContext{db, store, bn::ProgramPaths(dir)});
    window.create();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    QApplication::processEvents();
    const double windowMs = double(timer.nsecsElapsed()) / 1e6;
    const bool built = store.waitForBuild();
    const double storeMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("process start to QApplication: %.1f ms\n", beforeWindow);
    std::printf("window created and exposed:   %.1f ms (%.1f ms from process start)\n", windowMs,
                beforeWindow + windowMs);
    std::printf("store %s after:             %.1f ms\n", built ? "ready" : "FAILED", storeMs);
    window.shutdown();
    return built ? 0 : 1;
}
