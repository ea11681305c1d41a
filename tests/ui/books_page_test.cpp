// The books mode in the window: its radio button and page, the collections it reads, the 出处
// column of its list and the report that quotes the line.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "generation/books_names.h"
#include "support/gbk_literals.h"
#include "ui/books_page.h"
#include "ui/generation_controller.h"
#include "ui/qt_text.h"
#include "ui/report_window.h"
#include "window_fixture.h"

using namespace bn;
using test::q;

namespace {

ResultRow bookRow() {
    ResultRow r;
    r[ResultRow::Number] = "1";
    r[ResultRow::Name] = test::g("张博涛");
    r[ResultRow::Score] = "88";
    r.source = std::make_shared<const NameSource>(
        NameSource{test::g("诗经"), test::g("关雎"), "", test::g("博涛在河之洲。"), {0, 2}});
    return r;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class BooksPageTest : public QObject {
    Q_OBJECT
private slots:
    void theModeHasItsRadioPageAndDefaultCollections() {
        test::WindowFixture f;
        auto* radio = f.find<QRadioButton>("单选框_典籍起名");
        QCOMPARE(radio->text(), q("典籍起名"));
        auto* page = f.window->findChild<BooksPage*>();
        QVERIFY(page != nullptr);
        QCOMPARE(page->collections(), DefaultBookCollections());
        f.find<QCheckBox>("复选框_宋词")->setChecked(true);
        f.find<QCheckBox>("复选框_诗经")->setChecked(false);
        QCOMPARE(page->collections(), test::g({"楚辞", "宋词"}));

        // Without a collection there is nothing to read: the user is told, no run starts.
        for (const std::string& name : BookCollections()) {
            page->collectionBox(name)->setChecked(false);
        }
        test::NoticeCatcher notice;
        f.find<QPushButton>("按钮_典籍起名")->click();
        QCOMPARE(notice.text(), q("请至少选择一部典籍"));
        QVERIFY(!f.window->generation()->running());
        page->collectionBox(test::g("楚辞"))->setChecked(true);

        // 开始起名 with the mode checked shows the page and runs it to its end.
        f.find<QLineEdit>("编辑框_姓氏")->setText(q("张"));
        radio->click();
        QSignalSpy finished(f.window->generation(), &GenerationController::runFinished);
        f.find<QPushButton>("按钮_起名")->click();
        QCOMPARE(f.page(), 11);
        QVERIFY(finished.wait(60000));
    }

    void theListShowsTheSourceAndTheReportQuotesTheLine() {
        test::WindowFixture f;
        f.find<QLineEdit>("编辑框_姓氏")->setText(q("张"));
        auto* list = f.find<QTableView>("超级列表框_典籍起名");
        auto* model = qobject_cast<BooksResultModel*>(list->model());
        QVERIFY(model != nullptr);
        model->setRows({bookRow()});
        QCOMPARE(model->headerData(BooksResultModel::kSourceColumn, Qt::Horizontal, Qt::DisplayRole)
                     .toString(),
                 q("出处"));
        QCOMPARE(model->index(0, BooksResultModel::kSourceColumn).data().toString(),
                 q("诗经 · 关雎 · 【博】【涛】在河之洲。"));
        QCOMPARE(
            model->headerData(BooksResultModel::kSourceColumn + 1, Qt::Horizontal, Qt::DisplayRole)
                .toString(),
            q("提示"));

        std::vector<ReportWindow*> opened;
        QObject::connect(f.window.get(), &MainWindow::reportOpened,
                         [&](ReportWindow* w) { opened.push_back(w); });
        f.window->findChild<QTabWidget*>(q("高级选择夹1"))->setCurrentIndex(11);
        QApplication::processEvents();
        list->setCurrentIndex(model->index(0, 1));
        f.window->openNameReport(list);
        QCOMPARE(opened.size(), size_t(1));
        const std::string page = fileText(f.dir + "/data/temp.html");
        QVERIFY(page.find(test::g("出处：《诗经·关雎》：“<b>博</b><b>涛</b>在河之洲。”")) !=
                std::string::npos);
        QVERIFY(page.find(test::g("名取句中“博”“涛”二字。")) != std::string::npos);
        opened.back()->close();
    }
};

QTEST_MAIN(BooksPageTest)
#include "books_page_test.moc"
