/*
 * Drives a whole MainWindow and checks it through widgets found by object name. It covers the
 * starting state, page switching from the toolbar and menu, the about window, and the pickers each
 * page resets. It also covers restoring and saving config.dat, forwarding a second start,
 * filtering of the text boxes, and how a failed store build is reported. Most tests reach the
 * window through a WindowFixture. The store-failure tests instead build SqliteDatabase,
 * NameDataStore and MainWindow themselves over a temp folder, call create(), and then poll the
 * top-level widgets for the failure box. Saved settings are read back with SettingsFile after the
 * exit action, which the tests expect to both write config.dat and close the database.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/settings_file.h"
#include "store/name_data_store.h"
#include "store/sqlite_database.h"
#include "support/fixture_database.h"
#include "support/gbk_literals.h"
#include "ui/qt_text.h"
#include "ui/result_table_model.h"
#include "ui/single_instance.h"
#include "window_fixture.h"

using namespace bn;

namespace {

// Wraps QString::fromUtf8 so every Chinese literal in these tests, held as UTF-8 in the source,
// compares directly with widget text and object names.
QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Collects a combo box's entries in order so a test can count or compare them as a list; an empty
// box gives an empty list.
QStringList items(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) {
        out << box->itemText(i);
    }
    return out;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    using Fixture = test::WindowFixture;

    // The text of the store's failure box once it shows, which is then closed; "" before.
    static QString takeStoreFailureText() {
        // Only a visible box counts, so a box this helper already closed is not returned again if
        // it still exists among the top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == q("storeBuildFailure") && w->isVisible()) {
                const QString text = qobject_cast<QMessageBox*>(w)->text();
                // Closing the box lets the test go on without a modal box left open, and makes the
                // next call return "" until another box shows.
                w->close();
                return text;
            }
        }
        return {};
    }

private slots:
    // Checks the first state with no config.dat: the title, the twelve page captions in order,
    // page 0 current, the birth-date pickers, the default mode radio and its hint.
    void startsWithTheDocumentedPagesAndPickers() {
        Fixture f;
        QCOMPARE(f.window->windowTitle(), q("朗禾专业宝宝取名软件V1.2"));
        QCOMPARE(f.window->objectName(), q("LumoBaoBaoMain"));
        auto* tabs = f.find<QTabWidget>("高级选择夹1");
        const QStringList captions = {"模式选择", "高分模式", "诗词起名", "组合起名",
                                      "起小名",   "起英文名", "生辰八字", "姓名评分",
                                      "起名记录", "超吉模式", "经典模式", "典籍起名"};
        QCOMPARE(tabs->count(), captions.size());
        for (int i = 0; i < tabs->count(); ++i) {
            QCOMPARE(tabs->tabText(i), q(captions[i].toUtf8().constData()));
        }
        QCOMPARE(f.page(), 0);
        auto* year = f.find<QComboBox>("组合框_年份");
        // 61 years with 2013 preselected; the month and hour boxes start at 1 and 0, the day box
        // holds 31 days and the minute box 60 minutes.
        QCOMPARE(year->count(), 61);
        QCOMPARE(year->currentText(), q("2013"));
        QCOMPARE(f.find<QComboBox>("组合框_月份")->currentText(), q("1"));
        QCOMPARE(f.find<QComboBox>("组合框_日子")->count(), 31);
        QCOMPARE(f.find<QComboBox>("组合框_时间")->currentText(), q("0"));
        QCOMPARE(f.find<QComboBox>("组合框_分钟")->count(), 60);
        QVERIFY(f.find<QRadioButton>("单选框_经典起名")->isChecked());
        QCOMPARE(f.find<QLabel>("状态条1_提示")->text(),
                 q("高速生成,以好听为主,不考虑名字的五行数理等因素"));
        // Defaults of a first run without config.dat.
        QCOMPARE(f.find<QLineEdit>("编辑框_姓氏")->text(), QString());
        QCOMPARE(f.find<QComboBox>("组合框_性别")->currentText(), q("男"));
        QCOMPARE(f.find<QComboBox>("组合框_名字个数")->currentText(), q("一字"));
        QCOMPARE(f.find<QLineEdit>("编辑框_组合的字")->text(), QString());
        // No run has been made yet, so neither generation mode remembers a surname.
        QCOMPARE(f.window->lastRunSurname(GenerationMode::HighScore), QString());
        QCOMPARE(f.window->lastRunSurname(GenerationMode::SuperAuspicious), QString());
    }

    // The toolbar and menu actions sharing a caption suffix must reach the same page, for example
    // 工具_姓名评分 and 菜单_姓名评分 both page 7.
    void toolbarAndMenuSelectTheirPages() {
        Fixture f;
        const std::pair<const char*, int> toPage[] = {
            {"生辰八字", 6}, {"姓名评分", 7}, {"起名记录", 8}, {"模式选择", 0}};
        for (const auto& [text, page] : toPage) {
            // Tab 3 is set before every trigger so an action that does nothing fails the check
            // instead of passing because the page was already right.
            f.find<QTabWidget>("高级选择夹1")->setCurrentIndex(3);
            f.action((std::string("工具_") + text).c_str())->trigger();
            QCOMPARE(f.page(), page);
            f.find<QTabWidget>("高级选择夹1")->setCurrentIndex(3);
            f.action((std::string("菜单_") + text).c_str())->trigger();
            QCOMPARE(f.page(), page);
        }
        // Other indexes, the separators among them, do nothing.
        f.find<QTabWidget>("高级选择夹1")->setCurrentIndex(3);
        // selectToolbarButton takes a button index, not a page index; -1 lies outside every button
        // and must be ignored like the rest.
        for (int index : {1, 3, 5, 7, 9, -1}) {
            f.window->selectToolbarButton(index);
        }
        QCOMPARE(f.page(), 3);
    }

    // Opens the about window from the menu and checks that it shows the full path of the fixture's
    // config.dat, the GPL v3 notice, and a license text naming each listed component.
    void aboutWindowNamesTheSettingsFileAndEveryNotice() {
        Fixture f;
        f.action("菜单_关于软件")->trigger();
        QWidget* about = nullptr;
        // trigger() gives no handle to the window it opens, so the window is looked up among the
        // top-level widgets by its object name.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == q("AboutUs")) {
                about = w;
            }
        }
        QVERIFY(about != nullptr);
        const QString text = about->findChild<QLabel*>(q("标签_关于"))->text();
        QVERIFY(text.contains(QString::fromStdString(f.dir + "/config.dat")));
        QVERIFY(text.contains(q("GNU 通用公共许可证第 3 版")));
        const QString notices = about->findChild<QPlainTextEdit*>(q("文本_许可"))->toPlainText();
        for (const char* part :
             {"GNU General Public License", "chinese-poetry", "pinyin-pro", "Unihan", "OpenCC",
              "Apache License", "Qt 6", "libnova", "SQLite", "public domain"}) {
            // The second argument of QVERIFY2 makes a failure report which notice is missing.
            QVERIFY2(notices.contains(q(part)), part);
        }
        about->close();
    }

    // Pressing the scoring button twice must refill the scoring pickers, not append to them: 61
    // years, 12 months and 60 minutes rather than double counts. It must also reset the year to
    // 2013, and copy the main surname while leaving the scoring name as typed.
    void scoringButtonResetsItsPickersWithoutDuplicates() {
        Fixture f;
        f.find<QLineEdit>("编辑框_姓氏")->setText(q("欧阳"));
        f.find<QLineEdit>("编辑框_评分名字")->setText(q("宇轩"));
        auto* year = f.find<QComboBox>("组合框_评分年份");
        // Year index 5 is picked first so the reset back to 2013 is visible.
        year->setCurrentIndex(5);
        f.window->selectToolbarButton(4);
        f.window->selectToolbarButton(4);
        QCOMPARE(year->count(), 61);
        QCOMPARE(year->currentText(), q("2013"));
        QCOMPARE(f.find<QComboBox>("组合框_评分月份")->count(), 12);
        QCOMPARE(f.find<QComboBox>("组合框_评分分钟")->count(), 60);
        QCOMPARE(f.find<QLineEdit>("编辑框_评分姓氏")->text(), q("欧阳"));
        QCOMPARE(f.find<QLineEdit>("编辑框_评分名字")->text(), q("宇轩"));  // not copied
    }

    // The birth-chart button copies the main pickers into the date label and puts the chart's own
    // pickers back to their defaults, whatever was picked there.
    void birthChartButtonRefreshesLabelAndResetsCustomDate() {
        Fixture f;
        QCOMPARE(f.find<QLabel>("透明标签_起名日期")->text(), q("2013年1月1日0时0分"));
        f.find<QComboBox>("组合框_年份")->setCurrentText(q("2020"));
        f.find<QComboBox>("组合框_月份")->setCurrentText(q("5"));
        f.find<QComboBox>("组合框_时间")->setCurrentText(q("13"));
        auto* customYear = f.find<QComboBox>("组合框_八字年份");
        customYear->setCurrentText(q("1999"));
        f.find<QComboBox>("组合框_八字时间")->setCurrentText(q("7"));
        f.action("工具_生辰八字")->trigger();
        // Day and minute were left alone, so the label reads 2020, 5, 1, 13, 0.
        QCOMPARE(f.find<QLabel>("透明标签_起名日期")->text(), q("2020年5月1日13时0分"));
        QCOMPARE(customYear->count(), 61);
        QCOMPARE(customYear->currentText(), q("2013"));
        QCOMPARE(f.find<QComboBox>("组合框_八字时间")->currentText(), q("0"));
        QCOMPARE(items(f.find<QComboBox>("组合框_八字日子")).size(), 31);
    }

    // Each mode radio sets the status picture's imageIndex and the hint text, but must leave page
    // 0 current.
    void modeRadiosSetTheStatusHintOnly() {
        Fixture f;
        const std::tuple<const char*, int, const char*> cases[] = {
            {"单选框_高分起名", 1, "1-20秒内生成10000个90分以上的高分姓名"},
            {"单选框_超吉起名", 6,
             "系统将在1000万个名字中提取超吉名字,起名时间较长,并且不考虑单字名"},
            {"单选框_起英文名", 5, "有了中文名之后,还应该给宝宝起个英文名字,向国际化接轨"},
            {"单选框_经典起名", 0, "高速生成,以好听为主,不考虑名字的五行数理等因素"},
            {"单选框_典籍起名", 2, "从诗经、楚辞、唐诗、宋词等典籍的同一句中取字起名,每个名字注明出处"},
        };
        for (const auto& [radio, image, hint] : cases) {
            // mouseClick goes through the widget's event handling as a user's click would, rather
            // than setting the checked state directly.
            QTest::mouseClick(f.find<QRadioButton>(radio), Qt::LeftButton);
            QCOMPARE(f.find<QLabel>("状态条1_图片")->property("imageIndex").toInt(), image);
            QCOMPARE(f.find<QLabel>("状态条1_提示")->text(), q(hint));
            QCOMPARE(f.page(), 0);
        }
    }

    void settingsAreRestoredAndSavedAtShutdown() {
        // Records are separated by | and their fields by ;, with a space between surname and given
        // name; 性别=2 and 名字个数=1 must show as 女 and 二字.
        const std::string config = test::g(
            "[设置]\r\n姓氏=欧阳\r\n性别=2\r\n名字个数=1\r\n组合的字=博涛\r\n英文名字=宇\r\n"
            "评分名字=轩\r\n名字记录=张 博涛;29;41;火水水;12,23,30,41,19;火土金;95|"
            "李 宇轩;1;2;3;4;5;6|王 三;1;2;3;4;5;6|\r\n");
        Fixture f(config);
        QCOMPARE(f.find<QLineEdit>("编辑框_姓氏")->text(), q("欧阳"));
        QCOMPARE(f.find<QComboBox>("组合框_性别")->currentText(), q("女"));
        QCOMPARE(f.find<QComboBox>("组合框_名字个数")->currentText(), q("二字"));
        QCOMPARE(f.find<QLineEdit>("编辑框_组合的字")->text(), q("博涛"));
        // taken before the settings
        QCOMPARE(f.window->lastRunSurname(GenerationMode::HighScore), QString());
        auto* list = f.find<QTableView>("超级列表框_记录列表");
        auto* model = qobject_cast<ResultTableModel*>(list->model());
        QCOMPARE(model->rowCount(), 3);
        // The display role shows the name on two lines split by \n, while the raw row checked
        // below keeps \r\n.
        QCOMPARE(model->data(model->index(0, 1), Qt::DisplayRole).toString(), q("张\n博涛"));

        // Deleting the second of three records renumbers the rest.
        list->selectRow(1);
        f.action("菜单_删除记录")->trigger();
        QCOMPARE(model->rowCount(), 2);
        // After 李 宇轩 is deleted, the former third record 王 三 is second and its number is rewritten
        // from 3 to 2.
        QCOMPARE(fromGbk(model->row(1)[ResultRow::Name]), q("王\r\n三"));
        QCOMPARE(model->row(1)[ResultRow::Number], std::string("2"));

        f.find<QLineEdit>("编辑框_姓氏")->setText(q("李"));
        f.find<QComboBox>("组合框_性别")->setCurrentIndex(0);
        f.action("菜单_退出程序")->trigger();
        // The exit action closes the database as well as saving the settings.
        QVERIFY(!f.db.isOpen());
        const Settings saved = SettingsFile(f.dir + "/config.dat").read();
        QCOMPARE(fromGbk(saved.surname), q("李"));
        QCOMPARE(saved.genderIndex, 0);
        // The name length was not touched, so index 1 from the file is saved unchanged.
        QCOMPARE(saved.nameLengthIndex, 1);
        QCOMPARE(saved.records.size(), size_t(2));
        QCOMPARE(fromGbk(saved.records[0][ResultRow::Name]), q("张\r\n博涛"));
        // The comma-separated grid field survives a load and a save intact.
        QCOMPARE(fromGbk(saved.records[0][ResultRow::Grids]), q("12,23,30,41,19"));
    }

    // The birth moment, the birthplace and the 子时 rule come back from config.dat, the chart is
    // built on them, and they are saved again.
    void birthSettingsAreRestoredAndSaved() {
        // 出生时间 holds year-month-day hour:minute, and 子时换日=0 selects the change of day at midnight.
        const std::string config = test::g(
            "[设置]\r\n出生时间=2013-1-1 8:0\r\n真太阳时=1\r\n"
            "出生地=新疆维吾尔自治区/乌鲁木齐市\r\n出生地经度=87.63\r\n子时换日=0\r\n");
        Fixture f(config);
        QCOMPARE(f.find<QComboBox>("组合框_时间")->currentText(), q("8"));
        QVERIFY(f.find<QCheckBox>("复选框_真太阳时")->isChecked());
        QVERIFY(f.find<QRadioButton>("单选框_0点换日")->isChecked());
        const QString chart = f.find<QPlainTextEdit>("编辑框_八字信息")->toPlainText();
        // With true solar time on at longitude 87.63, the chart is built on 5:47 rather than the
        // 8:00 entered, and 5:47 falls in the 卯 hour checked next.
        QVERIFY2(chart.contains(q("真太阳时2013年1月1日5时47分（乌鲁木齐市")), qPrintable(chart));
        QVERIFY(chart.contains(q("癸卯时")));

        f.find<QComboBox>("组合框_分钟")->setCurrentText(q("30"));
        f.find<QRadioButton>("单选框_23点换日")->setChecked(true);
        f.action("菜单_退出程序")->trigger();
        const Settings saved = SettingsFile(f.dir + "/config.dat").read();
        // Only the minute changed, to 30; the other four fields are saved as restored.
        QCOMPARE(saved.birthMoment, (std::array<int, 5>{2013, 1, 1, 8, 30}));
        QVERIFY(saved.trueSolarTime);
        QCOMPARE(fromGbk(saved.birthplace), q("新疆维吾尔自治区/乌鲁木齐市"));
        QCOMPARE(saved.birthLongitude, 87.63);
        // Checking the 23-o'clock radio saves 23 as the day-change hour, where the restored file
        // held 0.
        QCOMPARE(saved.dayChangeHour, 23);
    }

    // A logout request saves at once, but may be cancelled: the program must run on whole,
    // and still save at its real end.
    void logoutRequestSavesWithoutClosingAnything() {
        Fixture f;
        f.find<QLineEdit>("编辑框_姓氏")->setText(q("张"));
        // saveSettings by itself writes config.dat but must leave the database open.
        f.window->saveSettings();
        QCOMPARE(fromGbk(SettingsFile(f.dir + "/config.dat").read().surname), q("张"));
        QVERIFY(f.db.isOpen());
        // The store still answers: scoring a name gives its row.
        f.window->selectToolbarButton(4);
        f.find<QLineEdit>("编辑框_评分名字")->setText(q("博涛"));
        // Scoring 博涛 under surname 张 needs the store, which shows that it still answers after the
        // save.
        f.find<QPushButton>("按钮_评分")->click();
        auto* scoring = f.find<QTableView>("超级列表框_评分列表");
        QCOMPARE(scoring->model()->rowCount(), 1);
        f.find<QLineEdit>("编辑框_姓氏")->setText(q("李"));
        f.action("菜单_退出程序")->trigger();
        QVERIFY(!f.db.isOpen());
        // The real exit saves again, replacing 张 with 李 in the file.
        QCOMPARE(fromGbk(SettingsFile(f.dir + "/config.dat").read().surname), q("李"));
    }

    // A second guard on the same folder cannot take the lock, but it can ask the first guard to
    // show the window; the first guard's showRequested then raises the minimized window.
    void aSecondStartBringsTheRunningWindowForward() {
        Fixture f;
        const QString folder = QString::fromStdString(f.dir + "/run");
        SingleInstanceGuard running(folder);
        QVERIFY(running.acquire());
        connect(&running, &SingleInstanceGuard::showRequested, f.window.get(),
                [&f] { f.window->bringToFront(); });
        f.window->showMinimized();
        // The spy is attached before the second guard asks, so the signal cannot slip past unseen.
        QSignalSpy asked(&running, &SingleInstanceGuard::showRequested);
        SingleInstanceGuard second(folder);
        QVERIFY(!second.acquire());  // the lock stays with the first
        QVERIFY(second.askRunningInstanceToShow());
        // wait() runs the event loop for up to 5000 ms until the request arrives.
        QVERIFY(asked.wait(5000));
        QVERIFY(!f.window->isMinimized());
        QVERIFY(f.window->isVisible());
    }

    // Full-width blanks around the saved surname and before the scoring name are trimmed on load,
    // and only the trimmed text is written back.
    void blanksAroundASavedSurnameNeverReachTheBoxOrTheFile() {
        // An older file may hold a full-width blank, which the INI reader does not trim.
        Fixture f(test::g("[设置]\r\n姓氏=　李　\r\n评分名字=　博涛\r\n"));
        QCOMPARE(f.find<QLineEdit>("编辑框_姓氏")->text(), q("李"));
        QCOMPARE(f.find<QLineEdit>("编辑框_评分名字")->text(), q("博涛"));
        f.action("菜单_退出程序")->trigger();
        const Settings saved = SettingsFile(f.dir + "/config.dat").read();
        QCOMPARE(fromGbk(saved.surname), q("李"));
        QCOMPARE(fromGbk(saved.scoringName), q("博涛"));
    }

    // waitForBuild reports whether the background build succeeded; once it has, the fixture
    // database answers a query for 博 with 12 in column 6.
    void storeIsBuiltInTheBackground() {
        Fixture f;
        QVERIFY(f.store.waitForBuild());
        QueryHandle h =
            f.db.query(test::g("select * from LM_CNWord where 汉字=?"), {test::g("博")});
        QCOMPARE(f.db.columnInt(h, 6), 12);
        // Each query handle is closed once its column has been read.
        f.db.closeQuery(h);
    }

    // An empty temp folder holds no data file, so the build fails and a box named
    // storeBuildFailure must show the attach failure text.
    void missingDatabaseShowsTheAttachFailure() {
        const std::string dir = test::makeTempDir();
        SqliteDatabase db;
        NameDataStore store(db);
        MainWindow window(AppContext{db, store, ProgramPaths(dir)});
        window.create();
        QVERIFY(!store.waitForBuild());
        const auto failureBox = []() -> QMessageBox* {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == q("storeBuildFailure")) {
                    return qobject_cast<QMessageBox*>(w);
                }
            }
            return nullptr;
        };
        // QTRY_VERIFY processes events and retries until it times out, so a box shown by a later
        // event is still found.
        QTRY_VERIFY(failureBox() != nullptr);
        QMessageBox* box = failureBox();
        QCOMPARE(box->windowTitle(), q("信息："));
        QCOMPARE(box->text(), q("将磁盘数据库附加到内存数据库失败！"));
        box->close();
    }

    // Text GBK cannot encode is refused whole: the emoji leaves the box at 张, its text is recorded
    // in the gbkRefusal property, and later valid input still goes in.
    void boxesRefuseTextGbkCannotHold() {
        Fixture f;
        auto* surname = f.find<QLineEdit>("编辑框_姓氏");
        surname->setText(q("张"));
        surname->insert(q("😀"));
        QCOMPARE(surname->text(), q("张"));
        QVERIFY(surname->property("gbkRefusal").toString().contains(q("😀")));
        surname->insert(q("三"));
        QCOMPARE(surname->text(), q("张三"));
    }

    // Both surname boxes refuse ; and |, which split saved records and fields, the space that
    // divides surname from given name, and tab and the full-width blank as well.
    void surnameBoxesRefuseTheSeparatorsOfSavedNames() {
        Fixture f;
        for (const char* name : {"编辑框_姓氏", "编辑框_评分姓氏"}) {
            auto* box = f.find<QLineEdit>(name);
            box->setText(q("张"));
            for (const char* typed : {";", "|", " ", "\t", "\u3000"}) {
                box->insert(q(typed));
                QCOMPARE(box->text(), q("张"));
            }
            box->insert(q("三"));
            QCOMPARE(box->text(), q("张三"));
        }
    }

    // A saved text the box cannot show whole comes back from a start and a close unchanged;
    // once the user edits the box, the box's text is saved.
    void savedTextsSurviveAStartAndCloseWhole() {
        // A value of 40000 characters, which must still be saved back whole.
        const std::string longEnglish(40000, 'a');
        // The scoring name and the combination characters carry raw bytes the boxes leave out. The
        // scoring name is never edited, so its stored bytes must come back as they were. The
        // combination box is edited, so its own text is saved instead.
        const std::string config = test::g("[设置]\r\n评分名字=博涛") + "\xFF\xFF" +
                                   test::g("\r\n英文名字=") + longEnglish +
                                   test::g("\r\n组合的字=明") + "\xFF" + test::g("华\r\n");
        {
            Fixture f(config);
            QCOMPARE(f.find<QLineEdit>("编辑框_评分名字")->text(), q("博涛"));
            QCOMPARE(f.find<QLineEdit>("编辑框_组合的字")->text(), q("明华"));
            f.find<QLineEdit>("编辑框_组合的字")->setText(q("明华国"));
            f.action("菜单_退出程序")->trigger();
            const Settings saved = SettingsFile(f.dir + "/config.dat").read();
            QCOMPARE(saved.scoringName, test::g("博涛") + "\xFF\xFF");
            QCOMPARE(saved.englishName, longEnglish);
            QCOMPARE(saved.combinationChars, test::g("明华国"));
        }
    }

    // With no data, the failure is reported at start and reported again as a notice, with the
    // rebuild command, when scoring needs the store; the scoring list then stays empty.
    void missingDataIsSaidAgainWhenAnActionNeedsIt() {
        const std::string dir = test::makeTempDir();
        SqliteDatabase db;
        NameDataStore store(db);
        MainWindow window(AppContext{db, store, ProgramPaths(dir)});
        window.create();
        QVERIFY(!store.waitForBuild());
        QString failure;  // QTRY_VERIFY evaluates once more at the end: keep what it took
        QTRY_VERIFY(!(failure += takeStoreFailureText()).isEmpty());
        window.findChild<QLineEdit*>(q("编辑框_评分姓氏"))->setText(q("张"));
        window.findChild<QLineEdit*>(q("编辑框_评分名字"))->setText(q("博涛"));
        // The catcher is set up before the click so that the notice raised by scoring is captured.
        test::NoticeCatcher notice;
        window.findChild<QPushButton*>(q("按钮_评分"))->click();
        QVERIFY(notice.text().contains(q("数据文件缺失或已损坏")));
        QVERIFY(notice.text().contains(q("bash scripts/setup.sh")));
        auto* list = window.findChild<QTableView*>(q("超级列表框_评分列表"));
        QVERIFY(list != nullptr);
        QCOMPARE(list->model()->rowCount(), 0);
    }

    // A fixture database with one byte flipped in the first LM_CNWord row must make the build fail
    // with a damage message that names the same rebuild command.
    void damagedDataIsReportedWithTheWayToRebuild() {
        const std::string dir = test::makeTempDir();
        std::filesystem::create_directories(dir + "/data");
        QVERIFY(test::createFixtureDatabase(dir + "/data/namedata.db"));
        QVERIFY(test::flipByteOfFirstRow(dir + "/data/namedata.db", "LM_CNWord"));
        SqliteDatabase db;
        NameDataStore store(db);
        MainWindow window(AppContext{db, store, ProgramPaths(dir)});
        window.create();
        QVERIFY(!store.waitForBuild());
        QString text;
        QTRY_VERIFY(!(text += takeStoreFailureText()).isEmpty());
        QVERIFY(text.contains(q("已损坏")));
        QVERIFY(text.contains(q("bash scripts/setup.sh")));
    }
};

// QTEST_MAIN provides main with a QApplication, which the widgets need, and runs every private
// slot as a test.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
