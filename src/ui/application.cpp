#include "ui/application.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>

#include "app/program_paths.h"
#include "store/name_data_store.h"
#include "store/sqlite_database.h"
#include "ui/app_style.h"
#include "ui/main_window.h"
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

}  // namespace

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("babyname"));
    applyAppStyle(app);

    // The process-wide objects: the one database connection and the builder of its store.
    SqliteDatabase database;
    NameDataStore store(database);

    // A second start ends at once and says nothing; the running instance is left alone.
    SingleInstanceGuard guard;
    if (!guard.acquire()) {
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
    // Logging out: save now, the session may end the process right after.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.shutdown(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                     [&window] { window.shutdown(); });

    window.create();
    return QApplication::exec();
}

}  // namespace bn
