#include "ui/application.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTableView>
#include <csignal>
#include <cstdio>
#include <optional>

#include "app/program_paths.h"
#include "skin/skin_table.h"
#include "store/name_data_store.h"
#include "store/sqlite_database.h"
#include "ui/app_style.h"
#include "ui/main_window.h"
#include "ui/report_window.h"
#include "ui/single_instance.h"

namespace bn {
namespace {

int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: wake the event loop, which does the rest.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

void installSignalHandlers() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// "--screenshot FILE [--skin N] [--page N] [--report]": applies skin entry N (the start skin
// by default), shows page N of the main window, saves a picture of the window to FILE and
// ends; with --report, scores the name of the scoring page and saves its report window
// instead. The manual's and the README's pictures are made so.
struct ScreenshotRequest {
    QString file;
    int page = 0;
    int skin = kStartSkinEntry;
    bool report = false;
};

std::optional<ScreenshotRequest> screenshotRequest(const QStringList& args) {
    const qsizetype at = args.indexOf(QStringLiteral("--screenshot"));
    if (at < 0 || at + 1 >= args.size()) {
        return std::nullopt;
    }
    ScreenshotRequest request{args.at(at + 1)};
    const qsizetype page = args.indexOf(QStringLiteral("--page"));
    if (page >= 0 && page + 1 < args.size()) {
        request.page = args.at(page + 1).toInt();
    }
    const qsizetype skin = args.indexOf(QStringLiteral("--skin"));
    if (skin >= 0) {
        request.skin = skin + 1 < args.size() ? args.at(skin + 1).toInt() : 0;
    }
    request.report = args.contains(QStringLiteral("--report"));
    return request;
}

int takeScreenshot(MainWindow& window, NameDataStore& store, const ScreenshotRequest& request) {
    if (request.skin < 1 || request.skin > kSkinCount) {
        std::fprintf(stderr, "babyname: --skin takes 1 to %d\n", kSkinCount);
        return 1;
    }
    // In place of the start skin, so the picture is laid out as at start and the status bar
    // shows what it shows at start.
    window.create(request.skin);
    store.waitForBuild();
    window.showPage(request.page);
    QWidget* shown = &window;
    if (request.report) {
        QObject::connect(&window, &MainWindow::reportOpened,
                         [&shown](ReportWindow* report) { shown = report; });
        window.scoreTypedName();
        auto* list = window.findChild<QTableView*>(QStringLiteral("超级列表框_评分列表"));
        if (list != nullptr && list->model()->rowCount() > 0) {
            list->setCurrentIndex(list->model()->index(0, 1));
            window.openNameReport(list);
        }
        if (shown == &window) {
            std::fprintf(stderr, "babyname: no report to picture\n");
            window.shutdown();
            return 1;
        }
    }
    // Let the page lay itself out and paint before the picture is taken.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    // A blinking text cursor would make two pictures of the same window differ.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
        QCoreApplication::processEvents();
    }
    const bool saved = shown->grab().save(request.file, "PNG");
    window.shutdown();
    if (!saved) {
        std::fprintf(stderr, "babyname: cannot write %s\n", qPrintable(request.file));
        return 1;
    }
    return 0;
}

}  // namespace

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("babyname"));
    QApplication::setApplicationVersion(QStringLiteral(BABYNAME_VERSION));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BABYNAME_APP_ID));
    applyAppStyle(app);

    // The process-wide objects: the one database connection and the builder of its store.
    SqliteDatabase database;
    NameDataStore store(database);

    if (const auto request = screenshotRequest(QCoreApplication::arguments())) {
        MainWindow window(AppContext{database, store, ProgramPaths::forRunningProgram()});
        return takeScreenshot(window, store, *request);
    }

    // A second start brings the running window forward and ends.
    SingleInstanceGuard guard;
    if (!guard.acquire()) {
        guard.askRunningInstanceToShow();
        return 0;
    }

    installSignalHandlers();
    MainWindow window(AppContext{database, store, ProgramPaths::forRunningProgram()});

    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        window.close();  // runs the shutdown sequence and quits
    });
    QObject::connect(&guard, &SingleInstanceGuard::showRequested, &window,
                     [&window] { window.bringToFront(); });
    // Logging out: save now, the session may end the process right after. The logout may
    // also be cancelled, so the worker and the store stay; they close when the program quits.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.saveSettings(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                     [&window] { window.shutdown(); });

    window.create();
    return QApplication::exec();
}

}  // namespace bn
