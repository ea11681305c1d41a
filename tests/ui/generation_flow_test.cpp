// Naming runs through the main window: start buttons, the worker's rows, pause and continue,
// exports, the element filters and the generation-name dialog.
#include <unistd.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QUrl>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "generation/builtin_lists.h"
#include "support/gbk_literals.h"
#include "text/name_text.h"
#include "ui/due_date_plan_window.h"
#include "ui/generation_controller.h"
#include "ui/generation_name_dialog.h"
#include "ui/qt_text.h"
#include "ui/result_table_model.h"
#include "window_fixture.h"

using namespace bn;
using namespace bn::test;

namespace {

// Every character of the male list, all usable, with strokes spread so that a
// super-auspicious run with the surname 张 keeps about one name in 25: only the three-talent
// configuration 木火土 is lucky. The run takes long enough to be paused, and its rows arrive
// all along.
std::vector<std::string> generatedCharacters() {
    std::vector<std::string> sql = {"delete from LM_CNWord where 汉字='空'"};
    const char* const elements[] = {"金", "木", "水", "火", "土"};
    const std::vector<std::string> chars = SplitNameText(MaleCharacterList());
    std::string insert = "insert into LM_CNWord values";
    for (size_t i = 0; i < chars.size(); ++i) {
        const std::string c = u(chars[i]);
        const int strokes = 1 + static_cast<int>((i * 7) % 24);
        insert += (i ? "," : "") + std::string("(") + std::to_string(100 + i) + ",0,'" + c + "','" +
                  c + "','" + c + "'," + std::to_string(strokes) + "," + std::to_string(strokes) +
                  ",'x','x','x','x','x','" + elements[i % 5] + "','','','')";
    }
    sql.push_back(insert);
    // Numbers 1 and 2 are in the base fixture.
    std::string numbers = "insert into LM_八一灵动数(Id,吉凶) values";
    for (int n = 3; n <= 81; ++n) {
        numbers += (n > 3 ? "," : "") + std::string("(") + std::to_string(n) + ",'大吉')";
    }
    sql.push_back(numbers);
    std::string talents = "insert into LM_三才配置(Id,三才,吉凶) values";
    int id = 2;
    for (const char* a : elements) {
        for (const char* b : elements) {
            for (const char* c : elements) {
                const std::string key = std::string(a) + b + c;
                if (key != "木火土") {
                    talents += (id > 2 ? "," : "") + std::string("(") + std::to_string(id) + ",'" +
                               key + "','凶')";
                    ++id;
                }
            }
        }
    }
    sql.push_back(talents);
    return sql;
}

// Stands in for the system's text viewer: records the files an export opens.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        out.push_back(text.substr(start, end - start));
    }
    return out;
}

// Threads of this process, from the kernel's own list.
int threadCount() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                          std::filesystem::directory_iterator{}));
}

struct Fixture : WindowFixture {
    explicit Fixture(const std::vector<std::string>& extraSql = {})
        : WindowFixture({}, true, extraSql) {
        window->generation()->setSeed(7);
    }
    ResultTableModel* model(const char* list) {
        return qobject_cast<ResultTableModel*>(find<QTableView>(list)->model());
    }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    void set(const char* surname, const char* sex, const char* length) {
        find<QLineEdit>("编辑框_姓氏")->setText(q(surname));
        find<QComboBox>("组合框_性别")->setCurrentText(q(sex));
        find<QComboBox>("组合框_名字个数")->setCurrentText(q(length));
    }
    void choose(const char* radio) { find<QRadioButton>(radio)->click(); }
    // Clicks and turns the event loop until the run has finished.
    bool clickAndFinish(const char* name) {
        QSignalSpy finished(window->generation(), &GenerationController::runFinished);
        button(name)->click();
        return finished.wait(60000);
    }
};

void checkNumberedInOrder(const ResultTableModel* model) {
    for (int i = 0; i < model->rowCount(); ++i) {
        QCOMPARE(model->row(i)[ResultRow::Number], std::to_string(i + 1));
    }
}

bool sortedByScore(const ResultTableModel* model) {
    for (int i = 1; i < model->rowCount(); ++i) {
        if (std::stoi(model->row(i - 1)[ResultRow::Score]) <
            std::stoi(model->row(i)[ResultRow::Score])) {
            return false;
        }
    }
    return true;
}

}  // namespace

class GenerationFlowTest : public QObject {
    Q_OBJECT
private slots:
    void startButtonFollowsTheCheckedMode() {
        Fixture f;
        // No surname: the message and nothing else.
        f.choose("单选框_高分起名");
        {
            NoticeCatcher notice;
            f.button("按钮_起名")->click();
            QCOMPARE(notice.text(), q("请输入姓氏!"));
        }
        QCOMPARE(f.page(), 0);
        QVERIFY(!f.window->generation()->running());

        f.set("张", "男", "二字");
        f.model("超级列表框_组合列表")->appendRows({ResultRow{}});
        f.model("超级列表框_小名列表")->appendRows({ResultRow{}});
        const std::pair<const char*, int> showOnly[] = {
            {"单选框_组合起名", 3}, {"单选框_起小名", 4}, {"单选框_起英文名", 5}};
        for (const auto& [radio, page] : showOnly) {
            f.choose(radio);
            f.button("按钮_起名")->click();
            QCOMPARE(f.page(), page);
            QVERIFY(!f.window->generation()->running());
        }
        QCOMPARE(f.model("超级列表框_组合列表")->rowCount(), 0);
        QCOMPARE(f.model("超级列表框_小名列表")->rowCount(), 0);
        QCOMPARE(f.find<QLineEdit>("编辑框_英文姓氏")->text(), q("张"));

        // High-score: a new surname starts a run; the same surname only shows the page.
        f.choose("单选框_高分起名");
        QVERIFY(f.clickAndFinish("按钮_起名"));
        QCOMPARE(f.page(), 1);
        QCOMPARE(f.window->lastRunSurname(GenerationMode::HighScore), q("张"));
        QVERIFY(f.button("按钮_再生成一次")->isEnabled());
        f.model("超级列表框_高分起名")->appendRows({ResultRow{}});
        const int rows = f.model("超级列表框_高分起名")->rowCount();
        f.find<QTabWidget>("高级选择夹1")->setCurrentIndex(0);
        f.button("按钮_起名")->click();
        QCOMPARE(f.page(), 1);
        QVERIFY(!f.window->generation()->running());
        QCOMPARE(f.model("超级列表框_高分起名")->rowCount(), rows);

        // Super-auspicious with a new surname: shows page 9 and waits for "生成".
        f.set("博", "男", "二字");
        f.choose("单选框_超吉起名");
        f.button("按钮_起名")->click();
        QCOMPARE(f.page(), 9);
        QVERIFY(!f.window->generation()->running());
        QCOMPARE(f.window->lastRunSurname(GenerationMode::SuperAuspicious), q("博"));
        QCOMPARE(f.window->lastRunSurname(GenerationMode::HighScore), q("张"));
        QVERIFY(f.button("按钮_超吉生成")->isEnabled());

        // Back to high-score with 博: its page held 张's list, so a run for 博 starts.
        f.find<QTabWidget>("高级选择夹1")->setCurrentIndex(0);
        f.choose("单选框_高分起名");
        QVERIFY(f.clickAndFinish("按钮_起名"));
        QCOMPARE(f.page(), 1);
        QCOMPARE(f.window->lastRunSurname(GenerationMode::HighScore), q("博"));
        // 张's rows (and the row added above) are gone; whatever the run found is 博's.
        const ResultTableModel* high = f.model("超级列表框_高分起名");
        for (const ResultRow& r : high->rows()) {
            QVERIFY(fromGbk(r[ResultRow::Name]).startsWith(q("博")));
        }
        // And super-auspicious with 博 again only shows its page.
        f.find<QTabWidget>("高级选择夹1")->setCurrentIndex(0);
        f.choose("单选框_超吉起名");
        f.button("按钮_起名")->click();
        QCOMPARE(f.page(), 9);
        QVERIFY(!f.window->generation()->running());
    }

    void runStatesAndNoticesOfACombinationRun() {
        Fixture f;
        f.set("张", "男", "一字");
        f.find<QLineEdit>("编辑框_组合的字")->setText(q("博涛空 abc，博"));
        f.choose("单选框_组合起名");
        QSignalSpy finished(f.window->generation(), &GenerationController::runFinished);
        NoticeCatcher notice;
        f.button("按钮_组合起名")->click();
        // While the run is on: the mode-page button and menu item are off.
        QVERIFY(!f.action("工具_模式选择")->isEnabled());
        QVERIFY(!f.action("菜单_模式选择")->isEnabled());
        QVERIFY(finished.wait(20000));
        QCOMPARE(notice.text(), q("一字名数理得分较低,所以软件自动降低评分标准!"));
        // Usable characters in the box's order, 博 once though typed twice; 空 has no
        // element, 张 is the surname.
        ResultTableModel* m = f.model("超级列表框_组合列表");
        QCOMPARE(m->rowCount(), 2);
        checkNumberedInOrder(m);
        QVERIFY(sortedByScore(m));
        QStringList names;
        for (const ResultRow& r : m->rows()) {
            names << fromGbk(r[ResultRow::Name]);
        }
        names.sort();
        QCOMPARE(names, QStringList({q("张博"), q("张涛")}));
        QVERIFY(f.action("工具_模式选择")->isEnabled());
        QVERIFY(f.action("菜单_模式选择")->isEnabled());
        QVERIFY(f.window->findChild<QWidget*>(QStringLiteral("LumoBaoBaoWaiting")) == nullptr ||
                !f.window->findChild<QWidget*>(QStringLiteral("LumoBaoBaoWaiting"))->isVisible());
    }

    // The window refuses the texts the command line refuses: more than 200 distinct
    // characters start no run, and say why.
    void combinationOfTooManyCharactersIsRefused() {
        Fixture f;
        f.set("张", "男", "二字");
        QString text;
        for (char16_t c = u'\u4e00'; text.size() < 201; ++c) {
            if (toGbk(QString(QChar(c))) && IsGbHanzi(toGbkOrEmpty(QString(QChar(c))))) {
                text += QChar(c);
            }
        }
        f.find<QLineEdit>("编辑框_组合的字")->setText(text + text);
        f.choose("单选框_组合起名");
        NoticeCatcher notice;
        f.button("按钮_组合起名")->click();
        QTRY_VERIFY(notice.text().contains(q("200")));
        QVERIFY(notice.text().contains(q("201")));
        QVERIFY(!f.window->generation()->running());
        QCOMPARE(f.model("超级列表框_组合列表")->rowCount(), 0);
        QVERIFY(f.action("工具_模式选择")->isEnabled());
    }

    void pauseExportsTheRowsSoFarAndContinueFinishes() {
        Fixture f(generatedCharacters());
        OpenedFiles opened;
        f.set("张", "男", "二字");
        f.choose("单选框_超吉起名");
        f.button("按钮_起名")->click();
        ResultTableModel* m = f.model("超级列表框_超吉起名");
        QPushButton* pause = f.button("按钮_超吉暂停");
        bool pausedWhileRunning = false;
        // Pause as soon as the first rows reach the list.
        auto connection = connect(m, &QAbstractItemModel::rowsInserted, this, [&] {
            if (!pausedWhileRunning && pause->isEnabled()) {
                pausedWhileRunning = f.window->generation()->running();
                pause->click();
            }
        });
        QSignalSpy finished(f.window->generation(), &GenerationController::runFinished);
        f.button("按钮_超吉生成")->click();
        QTRY_VERIFY_WITH_TIMEOUT(pause->text() == q("继续"), 20000);
        disconnect(connection);
        QVERIFY(pausedWhileRunning);
        QVERIFY(f.button("按钮_超吉导出")->isEnabled());
        QVERIFY(f.action("工具_模式选择")->isEnabled());
        for (const char* other : {"单选框_经典起名", "单选框_高分起名", "单选框_诗词起名",
                                  "单选框_组合起名", "单选框_起小名", "单选框_起英文名"}) {
            QVERIFY(!f.find<QRadioButton>(other)->isEnabled());
        }
        QVERIFY(f.find<QRadioButton>("单选框_超吉起名")->isEnabled());

        // The worker holds: the list does not grow.
        const int rowsAtPause = m->rowCount();
        QVERIFY(rowsAtPause >= 1);
        QTest::qWait(150);
        QCOMPARE(m->rowCount(), rowsAtPause);
        checkNumberedInOrder(m);

        f.button("按钮_超吉导出")->click();
        const std::string file = f.window->context().paths.generatedFile("100NameList.txt");
        QCOMPARE(opened.paths, QStringList({QString::fromStdString(file)}));
        const std::vector<std::string> exported = lines(readFile(file));
        QCOMPARE(exported.size(), static_cast<size_t>(rowsAtPause) + 1);
        QCOMPARE(fromGbk(exported[0]),
                 q("编号    姓名    简体笔划    繁体笔划    五行    五格    三才    评分"));
        QCOMPARE(fromGbk(exported.back()).section(q("    "), 0, 0), QString::number(rowsAtPause));

        pause->click();
        QCOMPARE(pause->text(), q("暂停"));
        QVERIFY(!f.button("按钮_超吉导出")->isEnabled());
        QVERIFY(f.find<QRadioButton>("单选框_高分起名")->isEnabled());
        QVERIFY(finished.wait(60000));
        QVERIFY(m->rowCount() > rowsAtPause);
        checkNumberedInOrder(m);
        QVERIFY(sortedByScore(m));
        for (const ResultRow& r : m->rows()) {
            QCOMPARE(r[ResultRow::Score], std::string("100"));  // 张's heaven grid is 大吉
        }
        QVERIFY(f.button("按钮_超吉生成")->isEnabled());
        QVERIFY(f.button("按钮_超吉导出")->isEnabled());
    }

    void aNewStartEndsTheRunningOneFirst() {
        Fixture f(generatedCharacters());
        f.set("张", "男", "二字");
        f.find<QLineEdit>("编辑框_组合的字")->setText(q("博涛"));
        f.choose("单选框_超吉起名");
        f.button("按钮_起名")->click();
        const int baseline = threadCount();
        int mostThreads = 0;
        ResultTableModel* super = f.model("超级列表框_超吉起名");
        connect(super, &QAbstractItemModel::rowsInserted, this,
                [&] { mostThreads = std::max(mostThreads, threadCount()); });
        QSignalSpy finished(f.window->generation(), &GenerationController::runFinished);
        f.button("按钮_超吉生成")->click();
        QTRY_VERIFY_WITH_TIMEOUT(super->rowCount() > 0, 30000);
        // Started while the super-auspicious run works: that run ends, the new one runs alone.
        f.button("按钮_组合起名")->click();
        mostThreads = std::max(mostThreads, threadCount());
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<GenerationMode>(), GenerationMode::Combination);
        QVERIFY(mostThreads <= baseline + 1);
        QCOMPARE(f.model("超级列表框_组合列表")->rowCount(), 4);  // 博博, 博涛, 涛博, 涛涛
        // The stopped list keeps what it found; its page can start again.
        const int kept = super->rowCount();
        QTest::qWait(100);
        QCOMPARE(super->rowCount(), kept);
        QVERIFY(f.button("按钮_超吉生成")->isEnabled());
        QVERIFY(!f.button("按钮_超吉暂停")->isEnabled());
        QCOMPARE(f.button("按钮_超吉暂停")->text(), q("暂停"));
    }

    void aRunThatEndedUnseenIsShownBeforeTheNextStarts() {
        Fixture f(generatedCharacters());
        f.set("张", "男", "二字");
        f.find<QLineEdit>("编辑框_组合的字")->setText(q("博涛"));
        f.choose("单选框_超吉起名");
        f.button("按钮_起名")->click();
        ResultTableModel* super = f.model("超级列表框_超吉起名");
        QPushButton* pause = f.button("按钮_超吉暂停");
        // Holds the window while the worker finishes, so its end is still on the way.
        const auto busyUntilTheWorkerEnds = [&] {
            while (f.window->generation()->workerActive()) {
                QThread::msleep(5);
            }
        };
        f.button("按钮_超吉生成")->click();
        QTRY_VERIFY_WITH_TIMEOUT(pause->isEnabled(), 20000);
        busyUntilTheWorkerEnds();
        pause->click();  // nothing is left to pause: the finished list is shown instead
        QCOMPARE(pause->text(), q("暂停"));
        QVERIFY(!pause->isEnabled());
        QVERIFY(f.find<QRadioButton>("单选框_经典起名")->isEnabled());
        QVERIFY(!f.window->generation()->running());
        QVERIFY(sortedByScore(super));
        checkNumberedInOrder(super);
        const int all = super->rowCount();

        // The same when another start comes first: the finished list is kept, sorted.
        f.button("按钮_超吉生成")->click();
        QTRY_VERIFY_WITH_TIMEOUT(super->rowCount() > 0, 20000);
        busyUntilTheWorkerEnds();
        QSignalSpy finished(f.window->generation(), &GenerationController::runFinished);
        f.find<QComboBox>("组合框_名字个数")->setCurrentText(q("一字"));
        NoticeCatcher notice;
        f.button("按钮_组合起名")->click();
        QCOMPARE(finished.count(), 1);  // the super-auspicious run, shown before the new start
        QCOMPARE(super->rowCount(), all);
        QVERIFY(sortedByScore(super));
        // The new run has a waiting window of its own while it waits for the notice's OK.
        auto* waiting = f.window->findChild<QWidget*>(QStringLiteral("LumoBaoBaoWaiting"));
        QVERIFY(waiting != nullptr && waiting->isVisible());
        QVERIFY(finished.wait(20000));
        QCOMPARE(notice.text(), q("一字名数理得分较低,所以软件自动降低评分标准!"));
    }

    void aPausedRunEndedByAnotherStartGivesBackTheModes() {
        Fixture f(generatedCharacters());
        f.set("张", "男", "二字");
        f.find<QLineEdit>("编辑框_组合的字")->setText(q("博涛"));
        f.choose("单选框_超吉起名");
        f.button("按钮_起名")->click();
        QPushButton* pause = f.button("按钮_超吉暂停");
        // Pause with the first rows, while the run is surely going (a whole run takes
        // milliseconds).
        auto connection =
            connect(f.model("超级列表框_超吉起名"), &QAbstractItemModel::rowsInserted, this, [&] {
                if (pause->isEnabled() && pause->text() == q("暂停") &&
                    f.window->generation()->running()) {
                    pause->click();
                }
            });
        f.button("按钮_超吉生成")->click();
        QTRY_VERIFY_WITH_TIMEOUT(pause->text() == q("继续"), 20000);
        disconnect(connection);
        QVERIFY(!f.find<QRadioButton>("单选框_经典起名")->isEnabled());
        QVERIFY(f.clickAndFinish("按钮_组合起名"));
        for (const char* radio : {"单选框_经典起名", "单选框_高分起名", "单选框_诗词起名",
                                  "单选框_组合起名", "单选框_起小名", "单选框_起英文名"}) {
            QVERIFY2(f.find<QRadioButton>(radio)->isEnabled(), radio);
        }
        QCOMPARE(pause->text(), q("暂停"));
        QVERIFY(f.button("按钮_超吉生成")->isEnabled());
    }

    void classicTextAndItsExport() {
        Fixture f;
        OpenedFiles opened;
        f.set("李", "女", "一字");
        QVERIFY(f.clickAndFinish("按钮_起名"));  // the classic mode is checked at start
        QCOMPARE(f.page(), 10);
        const QString shown = f.find<QPlainTextEdit>("编辑框_经典名字")->toPlainText();
        QCOMPARE(shown.count(q("李")), 294);
        QCOMPARE(shown.split(q("\n\n"), Qt::SkipEmptyParts).size(), 19);

        f.button("按钮_经典导出")->click();
        const std::string file = f.window->context().paths.generatedFile("ClassNameList.txt");
        QCOMPARE(opened.paths, QStringList({QString::fromStdString(file)}));
        const std::string first = readFile(file);
        QCOMPARE(fromGbk(first).replace(q("\r\n"), q("\n")), shown);
        QVERIFY(first.find("\r\n\r\n") != std::string::npos);

        // Again: the same entries in another order.
        f.window->generation()->setSeed(8);
        QVERIFY(f.clickAndFinish("按钮_经典生成"));
        f.button("按钮_经典导出")->click();
        const std::string second = readFile(file);
        QVERIFY(second != first);
        std::string a = first, b = second;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        QCOMPARE(a, b);

        // A folder in the file's place: the export says so, with the reason, and opens nothing.
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        opened.paths.clear();
        {
            NoticeCatcher notice;
            f.button("按钮_经典导出")->click();
            QVERIFY(notice.text().startsWith(q("导出失败")));
            QVERIFY(notice.text().contains(QString::fromStdString(file)));
            QVERIFY(notice.text().contains(q("同名的文件夹")));
        }
        QVERIFY(opened.paths.isEmpty());
        // A folder the program may not write to (root may write anywhere: then it succeeds).
        std::filesystem::remove(file);
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        if (::access(folder.c_str(), W_OK) != 0) {
            NoticeCatcher notice;
            f.button("按钮_经典导出")->click();
            QVERIFY(notice.text().contains(q("没有写入这个文件夹的权限")));
            QVERIFY(opened.paths.isEmpty());
        }
        std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }

    void elementFilterHeadersFollowTheirRules() {
        Fixture f;
        QCheckBox* second = f.find<QCheckBox>("选择框_第二个字五行限定");
        QCheckBox* third = f.find<QCheckBox>("选择框_第三个字五行限定");
        QCheckBox* must = f.find<QCheckBox>("选择框_所有字必带五行");
        QCheckBox* mustNot = f.find<QCheckBox>("选择框_所有字不能带五行");
        // The page starts with row 2 and all its elements.
        QVERIFY(must->isChecked() && must->isEnabled());
        QVERIFY(f.find<QCheckBox>("选择框_土2")->isChecked());
        QVERIFY(!second->isEnabled() && !third->isEnabled() && !second->isChecked());
        QVERIFY(!f.find<QCheckBox>("选择框_金0")->isEnabled());

        must->click();  // unchecked: its boxes off, the other group back
        QVERIFY(!f.find<QCheckBox>("选择框_金2")->isEnabled());
        QVERIFY(f.find<QCheckBox>("选择框_金2")->isChecked());  // keeps its state
        QVERIFY(second->isEnabled() && third->isEnabled());
        second->click();
        QVERIFY(f.find<QCheckBox>("选择框_金0")->isEnabled());
        QVERIFY(!must->isEnabled() && !mustNot->isEnabled());
        third->click();
        second->click();  // row 1 still checked: the other group stays off
        QVERIFY(!must->isEnabled());
        QVERIFY(!f.find<QCheckBox>("选择框_金0")->isEnabled());
        third->click();
        QVERIFY(must->isEnabled() && mustNot->isEnabled());
        QVERIFY(!must->isChecked() && !mustNot->isChecked());

        // 按钮_起名 on page 9 applies row 2's rule: checked, it switches rows 0 and 1 off.
        second->click();
        must->setChecked(true);
        f.set("张", "男", "二字");
        f.choose("单选框_超吉起名");
        f.button("按钮_起名")->click();
        QVERIFY(!second->isChecked() && !second->isEnabled());
        QVERIFY(f.find<QCheckBox>("选择框_木2")->isEnabled());
    }

    // The chart page's button puts the chart's missing elements into row 2 alone and runs.
    void theChartsElementsStartASuperAuspiciousRun() {
        Fixture f;
        f.set("张", "男", "二字");
        f.find<QCheckBox>("选择框_所有字必带五行")->click();
        f.find<QCheckBox>("选择框_第二个字五行限定")->click();
        // 2013-01-02 04:00: 壬辰 壬子 戊辰 甲寅 lacks 金 and 火.
        f.find<QComboBox>("组合框_日子")->setCurrentText(q("2"));
        f.find<QComboBox>("组合框_时间")->setCurrentText(q("4"));
        f.button("按钮_八字查询")->click();
        QSignalSpy finished(f.window->generation(), &GenerationController::runFinished);
        f.button("按钮_按八字五行起名")->click();
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.at(0).at(0).value<GenerationMode>(), GenerationMode::SuperAuspicious);
        QCOMPARE(f.page(), 9);
        QVERIFY(f.find<QRadioButton>("单选框_超吉起名")->isChecked());
        QVERIFY(f.find<QCheckBox>("选择框_所有字必带五行")->isChecked());
        QVERIFY(!f.find<QCheckBox>("选择框_第二个字五行限定")->isChecked());
        QVERIFY(!f.find<QCheckBox>("选择框_所有字不能带五行")->isChecked());
        const std::pair<const char*, bool> boxes[] = {{"选择框_金2", true},
                                                      {"选择框_木2", false},
                                                      {"选择框_水2", false},
                                                      {"选择框_火2", true},
                                                      {"选择框_土2", false}};
        for (const auto& [name, checked] : boxes) {
            QCOMPARE(f.find<QCheckBox>(name)->isChecked(), checked);
        }
        const ResultTableModel* model = f.model("超级列表框_超吉起名");
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString elements = fromGbk(model->row(r)[ResultRow::Elements]);
            QVERIFY(q("金火").contains(elements.mid(1, 1)) &&
                    q("金火").contains(elements.mid(2, 1)));
        }
    }

    // The plan window charts the days around the main page's date and its button runs the
    // super-auspicious mode on the proposed element.
    void thePlanWindowCountsTheWindowAndRunsItsProposal() {
        Fixture f;
        f.set("张", "女", "二字");
        f.find<QComboBox>("组合框_月份")->setCurrentText(q("3"));
        f.find<QComboBox>("组合框_日子")->setCurrentText(q("5"));
        f.button("按钮_预产期起名规划")->click();
        auto* plan = f.window->findChild<DueDatePlanWindow*>(q("预产期起名规划"));
        QVERIFY(plan != nullptr && plan->isVisible());
        ChineseCalendar calendar;
        const DueDatePlan expected = PlanDueDate(calendar, {2013, 3, 5}, 14, {});
        QCOMPARE(plan->result().missing, expected.missing);
        QCOMPARE(plan->result().periods, 29 * 12);
        auto* days = plan->findChild<QTableWidget*>(q("表格_每日五行"));
        QCOMPARE(days->rowCount(), 29);
        QCOMPARE(days->item(14, 0)->text(), q("2013-03-05"));
        for (int e = 0; e < 5; ++e) {
            QCOMPARE(days->item(14, e + 1)->text(),
                     QString::number(expected.days[14].missing[static_cast<size_t>(e)]));
        }
        const QString proposal = fromGbk(expected.proposal);
        QVERIFY(plan->findChild<QLabel*>(q("标签_建议五行"))->text().contains(proposal));

        QSignalSpy finished(f.window->generation(), &GenerationController::runFinished);
        plan->findChild<QPushButton*>(q("按钮_按建议五行起名"))->click();
        QVERIFY(finished.wait(60000));
        QCOMPARE(f.page(), 9);
        for (const char* element : {"金", "木", "水", "火", "土"}) {
            QCOMPARE(
                f.find<QCheckBox>(("选择框_" + std::string(element) + "2").c_str())->isChecked(),
                proposal == q(element));
        }
        plan->close();
    }

    void theChartsElementsAskForASurnameFirst() {
        Fixture f;
        NoticeCatcher notice;
        f.button("按钮_八字查询")->click();
        f.button("按钮_按八字五行起名")->click();
        QCOMPARE(notice.text(), q("请输入姓氏!"));
        QCOMPARE(f.page(), 0);
        QVERIFY(!f.window->generation()->running());
    }

    void generationNameDialogSetsAndClears() {
        Fixture f;
        QLabel* label = f.find<QLabel>("标签_设置辈份");
        QVERIFY(label->styleSheet().contains(QStringLiteral("rgb(96,96,96)")));
        const auto withDialog = [&](auto act) {
            QTimer::singleShot(0, [&] {
                auto* dialog =
                    qobject_cast<GenerationNameDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                act(dialog);
            });
            QTest::mouseClick(label, Qt::LeftButton);
        };
        withDialog([](GenerationNameDialog* d) {
            QVERIFY(d->findChild<QRadioButton*>(q("单选框_不设置辈份"))->isChecked());
            d->findChild<QRadioButton*>(q("单选框_设置第二个字"))->setChecked(true);
            d->findChild<QLineEdit*>(q("编辑框_第二个字"))->setText(q("明"));
            d->findChild<QPushButton*>(q("按钮_辈份确定"))->click();
        });
        QCOMPARE(f.window->generation()->generationName().kind,
                 GenerationNameSetting::Kind::Second);
        QCOMPARE(fromGbk(f.window->generation()->generationName().secondCharacter), q("明"));
        QVERIFY(label->styleSheet().contains(QStringLiteral("rgb(255,0,0)")));

        // Reopened: the kind is kept, the box shows 志 again; an empty box is refused.
        withDialog([](GenerationNameDialog* d) {
            QVERIFY(d->findChild<QRadioButton*>(q("单选框_设置第二个字"))->isChecked());
            QCOMPARE(d->findChild<QLineEdit*>(q("编辑框_第二个字"))->text(), q("志"));
            d->findChild<QRadioButton*>(q("单选框_设置第三个字"))->setChecked(true);
            d->findChild<QLineEdit*>(q("编辑框_第三个字"))->setText(q(" "));
            NoticeCatcher notice;
            d->findChild<QPushButton*>(q("按钮_辈份确定"))->click();
            QCOMPARE(notice.text(), q("请输入所设定的第二个字"));
            QVERIFY(d->isVisible());
            d->findChild<QPushButton*>(q("按钮_辈份取消"))->click();
        });
        QCOMPARE(f.window->generation()->generationName().kind, GenerationNameSetting::Kind::None);
        QVERIFY(label->styleSheet().contains(QStringLiteral("rgb(96,96,96)")));
    }

    void generationCharacterShapesAHighScoreRun() {
        Fixture f(generatedCharacters());
        f.set("张", "男", "二字");
        withSecondCharacter(f, "博");
        f.choose("单选框_高分起名");
        NoticeCatcher notice;
        QVERIFY(f.clickAndFinish("按钮_起名"));
        QCOMPARE(notice.text(), q("设定辈份后,产生的名字较少,所以系统将显示全部名字"));
        ResultTableModel* m = f.model("超级列表框_高分起名");
        // One name per usable pool character, all listed whatever their score.
        QCOMPARE(m->rowCount(), 400);
        for (const ResultRow& r : m->rows()) {
            QVERIFY(fromGbk(r[ResultRow::Name]).startsWith(q("张博")));
        }
        QVERIFY(sortedByScore(m));
    }

private:
    static void withSecondCharacter(Fixture& f, const char* character) {
        QTimer::singleShot(0, [character] {
            auto* d = qobject_cast<GenerationNameDialog*>(QApplication::activeModalWidget());
            QVERIFY(d != nullptr);
            d->findChild<QRadioButton*>(q("单选框_设置第二个字"))->setChecked(true);
            d->findChild<QLineEdit*>(q("编辑框_第二个字"))->setText(q(character));
            d->findChild<QPushButton*>(q("按钮_辈份确定"))->click();
        });
        f.window->generation()->openGenerationNameDialog();
    }
};

QTEST_MAIN(GenerationFlowTest)
#include "generation_flow_test.moc"
