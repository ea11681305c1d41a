// How a generation run behaves in the window, on the real name database: the time from the
// button to the finished list, the longest stall of the event loop meanwhile, and the rows.
// With --screenshots DIR it also saves what the window shows after each run.
//
//   BABYNAME_NAMEDATA_DB=data/namedata.db generation_gui_probe [--runs N] [--screenshots DIR]
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "store/name_data_store.h"
#include "store/sqlite_database.h"
#include "ui/generation_controller.h"
#include "ui/generation_name_dialog.h"
#include "ui/main_window.h"
#include "ui/report_window.h"
#include "ui/waiting_window.h"

namespace {

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

struct Figures {
    qint64 elapsedMs = 0;
    qint64 longestStallMs = 0;
    int rows = 0;
};

// Clicks a button and turns the event loop until the run has finished, watching for stalls.
Figures runAndWatch(bn::MainWindow& window, const char* buttonName, const char* listName) {
    Figures figures;
    QEventLoop loop;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        figures.longestStallMs = std::max(figures.longestStallMs, sinceTick.elapsed());
        sinceTick.restart();
    });
    QObject::connect(window.generation(), &bn::GenerationController::runFinished, &loop,
                     [&] { loop.quit(); });
    clock.start();
    sinceTick.start();
    ticker.start();
    window.findChild<QPushButton*>(q(buttonName))->click();
    loop.exec();
    figures.elapsedMs = clock.elapsed();
    ticker.stop();
    figures.rows = window.findChild<QTableView*>(q(listName))->model()->rowCount();
    return figures;
}

// Median time and worst stall of several runs.
void print(const char* what, std::vector<Figures> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Figures& a, const Figures& b) { return a.elapsedMs < b.elapsedMs; });
    qint64 worstStall = 0;
    for (const Figures& f : runs) {
        worstStall = std::max(worstStall, f.longestStallMs);
    }
    std::printf("%-40s median %5lld ms of %zu runs  longest stall %4lld ms  rows %d\n", what,
                static_cast<long long>(runs[runs.size() / 2].elapsedMs), runs.size(),
                static_cast<long long>(worstStall), runs.front().rows);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* database = std::getenv("BABYNAME_NAMEDATA_DB");
    if (database == nullptr) {
        std::fprintf(stderr, "BABYNAME_NAMEDATA_DB names the built name database\n");
        return 2;
    }
    QString screenshots;
    const QStringList args = app.arguments();
    int repetitions = 5;
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0) {
        repetitions = std::max(1, args.value(i + 1).toInt());
    }
    if (const qsizetype i = args.indexOf(QStringLiteral("--screenshots")); i >= 0) {
        screenshots = args.value(i + 1);
        QDir().mkpath(screenshots);
    }
    const std::string dir = QDir::tempPath().toStdString() + "/generation_gui_probe";
    std::filesystem::create_directories(dir + "/data");
    std::filesystem::copy_file(database, dir + "/data/namedata.db",
                               std::filesystem::copy_options::overwrite_existing);

    bn::SqliteDatabase db;
    bn::NameDataStore store(db);
    bn::MainWindow window(bn::AppContext{db, store, bn::ProgramPaths(dir)});
    window.create();
    store.waitForBuild();
    window.generation()->setSeed(1);
    window.findChild<QLineEdit*>(q("编辑框_姓氏"))->setText(q("李"));
    window.findChild<QComboBox*>(q("组合框_性别"))->setCurrentText(q("男"));
    window.findChild<QComboBox*>(q("组合框_名字个数"))->setCurrentText(q("二字"));

    const auto shoot = [&](const char* name) {
        if (!screenshots.isEmpty()) {
            window.grab().save(screenshots + "/" + q(name));
        }
    };
    const auto repeat = [&](const char* what, const char* radio, const char* prepare,
                            const char* start, const char* list, const char* shot) {
        window.findChild<QRadioButton*>(q(radio))->click();
        std::vector<Figures> runs;
        for (int i = 0; i < repetitions; ++i) {
            if (prepare != nullptr) {
                window.findChild<QPushButton*>(q(prepare))->click();
            }
            runs.push_back(runAndWatch(window, start, list));
        }
        print(what, runs);
        shoot(shot);
    };
    repeat("high-score, male, two characters", "单选框_高分起名", nullptr, "按钮_再生成一次",
           "超级列表框_高分起名", "high_score.png");
    repeat("super-auspicious, male, default filters", "单选框_超吉起名", "按钮_起名",
           "按钮_超吉生成", "超级列表框_超吉起名", "super_auspicious.png");
    window.findChild<QLineEdit*>(q("编辑框_组合的字"))
        ->setText(q("圣诚杰泽鹤航轩辉皓君豪博楷国益佑天南泰宇"));
    repeat("combination, default characters", "单选框_组合起名", "按钮_起名", "按钮_组合起名",
           "超级列表框_组合列表", "combination.png");
    repeat("nickname, AA", "单选框_起小名", "按钮_起名", "按钮_起小名", "超级列表框_小名列表",
           "nickname.png");
    {
        // The poet list of the poetry mode: every poet, then the first poet's (白居易's) poems
        // and the first poem's page.
        window.findChild<QRadioButton*>(q("单选框_诗词起名"))->click();
        std::vector<qint64> times;
        for (int i = 0; i < repetitions; ++i) {
            QElapsedTimer clock;
            clock.start();
            window.findChild<QPushButton*>(q("按钮_起名"))->click();
            times.push_back(clock.elapsed());
        }
        std::sort(times.begin(), times.end());
        const auto* poems = window.findChild<QTableView*>(q("超级列表框_诗词残"))->model();
        std::printf("%-40s median %5lld ms of %d runs  poets %d  poems of the first %d\n",
                    "poet list, first poet and poem",
                    static_cast<long long>(times[times.size() / 2]), repetitions,
                    window.findChild<QTableView*>(q("超级列表框_诗人列表"))->model()->rowCount(),
                    poems->rowCount());
        shoot("poetry.png");
        window.findChild<QPushButton*>(q("按钮2"))->click();
        shoot("picker.png");
    }
    {
        // Names from the books: 诗经 and 楚辞 (the page's default), then every collection; the
        // report of the first name quotes its line.
        repeat("books, 诗经 + 楚辞", "单选框_典籍起名", nullptr, "按钮_典籍起名",
               "超级列表框_典籍起名", "books.png");
        for (const char* book : {"唐诗三百首", "全唐诗", "宋词", "元曲", "论语"}) {
            window.findChild<QCheckBox*>(q("复选框_") + q(book))->setChecked(true);
        }
        repeat("books, every collection", "单选框_典籍起名", nullptr, "按钮_典籍起名",
               "超级列表框_典籍起名", "books_all.png");
        for (const char* book : {"唐诗三百首", "全唐诗", "宋词", "元曲", "论语"}) {
            window.findChild<QCheckBox*>(q("复选框_") + q(book))->setChecked(false);
        }
        window.findChild<QPushButton*>(q("按钮_典籍起名"))->click();
        QEventLoop loop;
        QObject::connect(window.generation(), &bn::GenerationController::runFinished, &loop,
                         [&] { loop.quit(); });
        loop.exec();
        auto* list = window.findChild<QTableView*>(q("超级列表框_典籍起名"));
        list->setCurrentIndex(list->model()->index(0, 1));
        QObject::connect(&window, &bn::MainWindow::reportOpened, [&](bn::ReportWindow* report) {
            report->resize(900, 760);
            QTimer::singleShot(1500, [&loop, report, shotDir = screenshots] {
                // The section that quotes the line closes the page.
                for (auto* area : report->findChildren<QAbstractScrollArea*>()) {
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                }
                if (!shotDir.isEmpty()) {
                    report->grab().save(shotDir + "/books_report.png");
                }
                report->close();
                loop.quit();
            });
        });
        window.openNameReport(list);
        loop.exec();
    }
    {
        // The poem browser: the poets by popularity and a search of every collection.
        window.findChild<QRadioButton*>(q("单选框_诗词起名"))->click();
        window.findChild<QPushButton*>(q("按钮_起名"))->click();
        window.findChild<QComboBox*>(q("组合框_诗人排序"))->setCurrentIndex(1);
        shoot("poetry_popular.png");
        window.findChild<QLineEdit*>(q("编辑框_诗词搜索"))->setText(q("明月"));
        window.findChild<QPushButton*>(q("按钮_诗词搜索"))->click();
        QEventLoop settle;
        QTimer::singleShot(800, &settle, &QEventLoop::quit);
        settle.exec();
        shoot("poetry_search.png");
    }
    window.findChild<QRadioButton*>(q("单选框_经典起名"))->click();
    {
        QEventLoop loop;
        QObject::connect(window.generation(), &bn::GenerationController::runFinished, &loop,
                         [&] { loop.quit(); });
        window.findChild<QPushButton*>(q("按钮_起名"))->click();
        loop.exec();
    }
    shoot("classic.png");
    if (!screenshots.isEmpty()) {
        bn::WaitingWindow waiting(&window);
        waiting.show();
        waiting.grab().save(screenshots + "/waiting.png");
        bn::GenerationNameSetting setting;
        bn::GenerationNameDialog dialog(setting, &window);
        dialog.show();
        dialog.grab().save(screenshots + "/generation_name.png");
    }
    window.shutdown();
    return 0;
}
