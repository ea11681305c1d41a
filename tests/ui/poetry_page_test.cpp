// The poetry page: poets, poems and the poem view in step, the character picker, and a poetry
// run from the ticked characters.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "ui/generation_controller.h"
#include "ui/html_view.h"
#include "ui/poetry_page.h"
#include "ui/qt_text.h"
#include "ui/result_table_model.h"
#include "window_fixture.h"

using namespace bn;
using namespace bn::test;

namespace {

// Rows for the fixture database: two poets, four poems, and ten characters from 早发白帝城. Each poem
// row ends with its first characters, which the character picker ticks in advance. The tests
// expect 杜甫, the second poet row, to be listed first.
const std::vector<std::string> kPoetry = {
    "insert into LM_Poet values(1,'李白','3',2),(2,'杜甫','1',1)",
    "insert into LM_全唐诗 values"
    "(1,'早发白帝城','李白',"
    "'朝辞白帝彩云间，千里江陵一日还。两岸猿声啼不住，轻舟已过万重山。','朝千两轻',32),"
    "(2,'春望','杜甫','国破山河在，城春草木深。','国城',12),"
    "(3,'静夜思','李白','床前明月光，疑是地上霜。举头望明月，低头思故乡。','床疑举低',24),"
    "(4,'秋浦歌','李白','白发三千丈','白',5)",
    // Ten characters of the quatrain that names can be made of.
    "insert into LM_CNWord values"
    "(11,0,'朝','朝','朝',12,12,'','','','','','金','','',''),"
    "(12,0,'辞','辞','辭',13,19,'','','','','','金','','',''),"
    "(13,0,'帝','帝','帝',9,9,'','','','','','火','','',''),"
    "(14,0,'彩','彩','彩',11,11,'','','','','','金','','',''),"
    "(15,0,'云','云','雲',4,12,'','','','','','水','','',''),"
    "(16,0,'千','千','千',3,3,'','','','','','金','','',''),"
    "(17,0,'江','江','江',6,7,'','','','','','水','','',''),"
    "(18,0,'陵','陵','陵',10,16,'','','','','','土','','',''),"
    "(19,0,'轻','轻','輕',9,14,'','','','','','木','','',''),"
    "(20,0,'舟','舟','舟',6,6,'','','','','','金','','','')",
};

// A WindowFixture built with no config text and with the poetry rows above, plus helpers that
// reach the poetry page's widgets.
struct Fixture : WindowFixture {
    Fixture() : WindowFixture({}, true, kPoetry) {}
    PoetryPage* poetry() { return window->findChild<PoetryPage*>(); }
    QTableView* poets() { return find<QTableView>("超级列表框_诗人列表"); }
    QTableView* poems() { return find<QTableView>("超级列表框_诗词残"); }
    // Reads a cell's display text, from column 1 by default; in these lists column 0 numbers the
    // rows from 1.
    QString cell(QTableView* view, int row, int column = 1) {
        return view->model()->index(row, column).data().toString();
    }
    int innerPage() { return find<QTabWidget>("高级选择夹2")->currentIndex(); }
    // Starts a poetry run with surname 张 from the main page. This opens the poetry page on its
    // first inner tab and does not begin generating.
    void start() {
        find<QLineEdit>("编辑框_姓氏")->setText(q("张"));
        find<QRadioButton>("单选框_诗词起名")->click();
        find<QPushButton>("按钮_起名")->click();
    }
    // Gives one entry per box, its character if ticked and an empty string if not, so
    // count(QString()) gives the number of unticked boxes.
    QStringList ticks() {
        QStringList out;
        for (int i = 0; i < poetry()->boxCount(); ++i) {
            out << (poetry()->box(i)->isChecked() ? poetry()->box(i)->text() : QString());
        }
        return out;
    }
};

}  // namespace

class PoetryPageTest : public QObject {
    Q_OBJECT
private slots:
    // The poet list, the poem list and the poem view must change together, whether the poet moves
    // by keyboard or by mouse.
    void poetsPoemsAndThePoemStayInStep() {
        Fixture f;
        f.start();
        QCOMPARE(f.page(), 2);
        QCOMPARE(f.innerPage(), 0);
        QVERIFY(!f.window->generation()->running());
        // Poets in their order, the first made current with its poems in the store's order.
        QCOMPARE(f.poets()->model()->rowCount(), 2);
        QCOMPARE(f.cell(f.poets(), 0), q("杜甫"));
        QCOMPARE(f.cell(f.poets(), 1, 0), q("2"));
        QCOMPARE(f.poets()->currentIndex().row(), 0);
        QCOMPARE(f.poems()->model()->rowCount(), 1);
        auto* page = f.find<HtmlView>("网页浏览框1");
        QVERIFY(page->toPlainText().contains(q("杜甫:春望")));

        // The keyboard moves the poet: the poem list and the poem follow.
        f.poets()->setFocus();
        // A key press rather than setCurrentIndex checks that keyboard navigation alone moves the
        // poem list and the view.
        QTest::keyClick(f.poets(), Qt::Key_Down);
        QCOMPARE(f.poets()->currentIndex().row(), 1);
        QCOMPARE(f.poems()->model()->rowCount(), 3);
        QCOMPARE(f.cell(f.poems(), 2), q("秋浦歌"));
        QCOMPARE(f.cell(f.poems(), 2, 0), q("3"));
        QVERIFY(page->toPlainText().contains(q("李白:早发白帝城")));
        QTest::keyClick(f.poems(), Qt::Key_Down);
        // The view breaks the poem after each 。 so each couplet starts a new line.
        QVERIFY(page->toPlainText().contains(q("床前明月光，疑是地上霜。\n举头望明月")));

        // A click on the current poet starts its poems from the first again.
        const QRect poetRow = f.poets()->visualRect(f.poets()->model()->index(1, 1));
        QTest::mouseClick(f.poets()->viewport(), Qt::LeftButton, {}, poetRow.center());
        QCOMPARE(f.poets()->currentIndex().row(), 1);
        QCOMPARE(f.poems()->currentIndex().row(), 0);
        QVERIFY(page->toPlainText().contains(q("李白:早发白帝城")));
        // A click on another poet moves as the keyboard does.
        const QRect firstPoet = f.poets()->visualRect(f.poets()->model()->index(0, 1));
        QTest::mouseClick(f.poets()->viewport(), Qt::LeftButton, {}, firstPoet.center());
        QCOMPARE(f.poems()->model()->rowCount(), 1);
        QVERIFY(page->toPlainText().contains(q("杜甫:春望")));
    }

    void usePoemLaysOutTheCharacters() {
        Fixture f;
        f.start();
        QTest::keyClick(f.poets(), Qt::Key_Down);  // 李白, 早发白帝城
        f.find<QPushButton>("按钮2")->click();
        QCOMPARE(f.innerPage(), 1);
        PoetryPage* p = f.poetry();
        // 早发白帝城 has 28 characters once its punctuation is dropped, one box each.
        QCOMPARE(p->boxCount(), 28);
        // Rows of 15, 40 apart; box 16 directly below box 1.
        const QPoint first = p->box(0)->pos();
        // Box 14 ends the first row at 14 × 40 and box 15 starts the second row 20 lower; box 27
        // is 27 − 15 = 12 places along, at 12 × 40.
        QCOMPARE(p->box(14)->pos(), first + QPoint(14 * 40, 0));
        QCOMPARE(p->box(15)->pos(), first + QPoint(0, 20));
        QCOMPARE(p->box(27)->pos(), first + QPoint(12 * 40, 20));
        QCOMPARE(p->box(0)->size(), QSize(70, 20));
        QCOMPARE(p->box(0)->text(), q("朝"));
        // Pre-ticked from 首字母 (朝千两轻).
        const QStringList ticked = f.ticks();
        // The four first characters 朝千两轻 are ticked, leaving 24 of the 28 boxes empty.
        QCOMPARE(ticked.count(QString()), 24);
        QVERIFY(ticked.contains(q("朝")) && ticked.contains(q("轻")));

        // 按钮6 inverts the ticks, 24 ticked and 4 not; pressing it again restores the first set.
        f.find<QPushButton>("按钮6")->click();
        QCOMPARE(f.ticks().count(QString()), 4);
        f.find<QPushButton>("按钮6")->click();
        QCOMPARE(f.ticks(), ticked);
        // 按钮3 ticks every box and 按钮4 clears every box.
        f.find<QPushButton>("按钮3")->click();
        QCOMPARE(f.ticks().count(QString()), 0);
        f.find<QPushButton>("按钮4")->click();
        QCOMPARE(f.ticks().count(QString()), 28);

        // Using the poem again rebuilds the grid with only the first-character ticks.
        f.find<QPushButton>("按钮2")->click();
        QCOMPARE(p->boxCount(), 28);
        QCOMPARE(f.ticks(), ticked);
    }

    // Using a poem before any poet list exists must bring a notice and leave the picker without
    // boxes.
    void noCurrentPoemEmptiesThePicker() {
        Fixture f;
        NoticeCatcher notice;  // before any poet list there is no poem
        f.find<QPushButton>("按钮2")->click();
        QCOMPARE(notice.text(), q("请选择一首诗词"));
        QCOMPARE(f.poetry()->boxCount(), 0);
    }

    void tickedCharactersMakeTheNames() {
        Fixture f;
        f.find<QComboBox>("组合框_名字个数")->setCurrentText(q("二字"));
        f.start();
        QTest::keyClick(f.poets(), Qt::Key_Down);
        f.find<QPushButton>("按钮2")->click();
        PoetryPage* p = f.poetry();
        // All ticks are cleared first, so that only the ten characters inserted into LM_CNWord end
        // up chosen.
        p->clearTicks();
        const QString wanted = q("朝辞帝彩云千江陵轻舟");
        for (int i = 0; i < p->boxCount(); ++i) {
            if (wanted.contains(p->box(i)->text())) {
                p->box(i)->setChecked(true);
            }
        }
        QSignalSpy finished(f.window->generation(), &GenerationController::runFinished);
        // The run switches to inner page 2 and finishes later; runFinished is awaited for up to 20
        // seconds.
        f.find<QPushButton>("按钮_诗词起名")->click();
        QCOMPARE(f.innerPage(), 2);
        QVERIFY(finished.wait(20000));
        // Pool of 11 (the ten and 张): 11 × 11 candidates, 21 hold 张, 100 names remain.
        auto* list =
            qobject_cast<ResultTableModel*>(f.find<QTableView>("超级列表框_诗名列表")->model());
        // The rows are numbered from 1 to 100, and the first name begins with the surname 张.
        QCOMPARE(list->rowCount(), 100);
        QCOMPARE(list->row(99)[ResultRow::Number], std::string("100"));
        QVERIFY(fromGbk(list->row(0)[ResultRow::Name]).startsWith(q("张")));
    }
};

QTEST_MAIN(PoetryPageTest)
#include "poetry_page_test.moc"
