/*
 * Tests for bn::HtmlView, a widget that opens a local HTML file and shows it in a child
 * QTextBrowser. Each test writes a GBK page into the temporary directory with writeGbk, then opens
 * it with openFile. It then checks one of these: the browser's plain text, its document tables,
 * its source URL, rendered pixels, whether a menu popped up, or the page count of a printed PDF.
 * The helpers in the anonymous namespace build the shared page head, find a table frame and detect
 * a visible menu. All test functions share one temporary directory, so a file written under the
 * same name by an earlier test is overwritten rather than removed.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include "ui/html_view.h"
#include "ui/qt_text.h"

namespace {

// The head every generated page carries: GBK bytes declared as gb2312 and a style sheet in
// CSS pixels, as the report templates use them.
QString pageHead(const QString& title) {
    return QStringLiteral(
               "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
               "charset=gb2312\"><title>%1</title><style type=\"text/css\">"
               "body { font-family: \"宋体\"; font-size: 12px; }"
               ".tablebgcolor { background-color: #BBAC85; }"
               ".tdbgcolor { background-color: #FDFBF2; padding-left: 5px; }"
               ".fontcolor1 { font-size: 18px; font-weight: bold; }"
               "</style></head>")
        .arg(title);
}

// Returns false when bn::toGbk yields nothing or the file cannot be opened. It returns true only
// when every encoded byte was written.
bool writeGbk(const QString& path, const QString& html) {
    const auto bytes = bn::toGbk(html);
    QFile file(path);
    if (!bytes || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(bytes->data(), qint64(bytes->size())) == qint64(bytes->size());
}

// Looks only at direct children of the root frame, so a table inside another frame is not found.
// Returns null when the page has no top-level table.
QTextTable* firstTable(QTextDocument* document) {
    for (QTextFrame* frame : document->rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            return table;
        }
    }
    return nullptr;
}

// Also scans the top-level widgets, which catches a QMenu that is visible without being the active
// popup.
bool popupShown() {
    if (QApplication::activePopupWidget() != nullptr) {
        return true;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(widget) != nullptr && widget->isVisible()) {
            return true;
        }
    }
    return false;
}

}  // namespace

class HtmlViewTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before every test function. It only checks the directory; it does not empty
    // it.
    void init() { QVERIFY(dir_.isValid()); }

    void showsGbkPageWithTable() {
        const QString path = dir_.filePath("temp.html");
        QVERIFY(writeGbk(path, pageHead("名字评分") +
                                   "<body><table class=\"tablebgcolor\" width=\"96%\" "
                                   "cellspacing=\"1\"><tr class=\"tdbgcolor\"><td></td>"
                                   "<td>繁体</td><td>康熙笔划</td><td>字意五行</td></tr>"
                                   "<tr class=\"tdbgcolor\"><td class=\"fontcolor1\">张</td>"
                                   "<td>張</td><td>11</td><td>火</td></tr>"
                                   "<tr class=\"tdbgcolor\"><td class=\"fontcolor1\">涛</td>"
                                   "<td>濤</td><td>18</td><td>水</td></tr></table>"
                                   "<p>人格-&gt; 23(火)，评分 78 分</p></body></html>"));
        bn::HtmlView view;
        QVERIFY(view.openFile(path));

        const QString text = view.toPlainText();
        for (const QString& expected :
             QStringList{"繁体", "康熙笔划", "張", "濤", "人格-> 23(火)"}) {
            QVERIFY2(text.contains(expected), qPrintable(expected + " missing from: " + text));
        }
        // The expected three rows are the header row plus the rows for 张 and 涛, each with four
        // cells. Cell (1, 0) is the first data row's leading cell.
        QTextTable* table = firstTable(view.findChild<QTextBrowser*>()->document());
        QVERIFY(table != nullptr);
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->columns(), 4);
        QCOMPARE(table->cellAt(1, 0).firstCursorPosition().block().text(), QString("张"));
        // The source must be the file URL of the path that was opened.
        QCOMPARE(view.findChild<QTextBrowser*>()->source(), QUrl::fromLocalFile(path));
    }

    // One row names a path that does not exist and the other a directory. openFile must refuse
    // both.
    void missingFileShowsNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << "absent.html";
        QTest::newRow("a folder") << "folder";
    }
    void missingFileShowsNothing() {
        QFETCH(QString, name);
        // mkpath also succeeds when the folder is left over from the previous data row.
        QVERIFY(QDir(dir_.path()).mkpath("folder"));
        const QString shown = dir_.filePath("shown.html");
        QVERIFY(writeGbk(shown, pageHead("页") + "<body>上一页的内容</body></html>"));

        bn::HtmlView view;
        // A page is shown first, so the empty text afterwards proves that a failed open clears the
        // old content instead of keeping it.
        QVERIFY(view.openFile(shown));
        QVERIFY(!view.openFile(dir_.filePath(name)));
        QCOMPARE(view.toPlainText(), QString());
    }

    // The report pages are rewritten under one name for every name reported.
    void rereadsPageWrittenAgainUnderTheSameName() {
        const QString path = dir_.filePath("temp.html");
        QVERIFY(writeGbk(path, pageHead("甲") + "<body>张博涛</body></html>"));
        bn::HtmlView view;
        QVERIFY(view.openFile(path));
        QVERIFY(view.toPlainText().contains("张博涛"));

        // The page is rewritten in place under the same path. openFile must read the file again
        // rather than reuse what it showed for that URL.
        QVERIFY(writeGbk(path, pageHead("乙") + "<body>李思远</body></html>"));
        QVERIFY(view.openFile(path));
        QVERIFY(view.toPlainText().contains("李思远"));
        QVERIFY(!view.toPlainText().contains("张博涛"));

        // Missing in between, then back: the page is read again, not left empty.
        QVERIFY(!view.openFile(dir_.filePath("absent.html")));
        QVERIFY(view.openFile(path));
        QVERIFY(view.toPlainText().contains("李思远"));
    }

    void resolvesImagesFromThePagesFolder() {
        // A colour that appears nowhere else on the page. Exactly 24 × 24 matching pixels means
        // the relative src was resolved against the page's folder and the image was drawn once at
        // its full size.
        const QColor mark(0x12, 0x9C, 0x34);
        QVERIFY(QDir(dir_.path()).mkpath("pic"));
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(mark);
        QVERIFY(image.save(dir_.filePath("pic/mark.png")));
        const QString path = dir_.filePath("image.html");
        QVERIFY(writeGbk(path, pageHead("图") +
                                   "<body><p>图片：<img src=\"pic/mark.png\" width=\"24\" "
                                   "height=\"24\"></p></body></html>"));

        bn::HtmlView view;
        view.resize(300, 200);
        view.show();
        // Waits until the window is on screen, so grab renders the laid-out page.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.openFile(path));
        const QImage shot = view.grab().toImage();
        int marked = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                marked += shot.pixelColor(x, y) == mark ? 1 : 0;
            }
        }
        QCOMPARE(marked, 24 * 24);
    }

    void opensLinkedLocalPageInTheView() {
        QVERIFY(QDir(dir_.path()).mkpath("pages"));
        const QString first = dir_.filePath("pages/temp.html");
        QVERIFY(writeGbk(first, pageHead("首页") +
                                    "<body><p>首页 <a href=\"temp1.html\">查看张字解释</a>"
                                    "</p></body></html>"));
        QVERIFY(writeGbk(dir_.filePath("pages/temp1.html"),
                         pageHead("张") + "<body>张：拼音 zhāng，简体七划</body></html>"));

        bn::HtmlView view;
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.openFile(first));

        auto* browser = view.findChild<QTextBrowser*>();
        const QTextCursor found = browser->document()->find("查看张字解释");
        QVERIFY(!found.isNull());
        QTextCursor inside(browser->document());
        // Offset 2 puts the cursor inside the link text, so the centre of its rect falls on the
        // anchor and not on the text before it.
        inside.setPosition(found.selectionStart() + 2);
        const QPoint point = browser->cursorRect(inside).center();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);

        // Polls, because following the link may finish after the click has returned.
        QTRY_VERIFY(view.toPlainText().contains("张：拼音 zhāng，简体七划"));
        QCOMPARE(browser->source(), QUrl::fromLocalFile(dir_.filePath("pages/temp1.html")));
    }

    // A style sheet beside the page is GBK like the page; its font names must survive.
    void readsLinkedStyleSheetAsGbk() {
        QFile css(dir_.filePath("report.css"));
        // The style sheet is GBK and has no charset declaration of its own. The font name survives
        // only if the view decodes it as GBK too.
        const auto rule = bn::toGbk(".title { font-family: \"楷体\"; color: #FF0000; }");
        QVERIFY(rule && css.open(QIODevice::WriteOnly));
        css.write(rule->data(), qint64(rule->size()));
        css.close();
        const QString path = dir_.filePath("styled.html");
        QVERIFY(
            writeGbk(path,
                     "<html><head><meta charset=gb2312><link rel=\"stylesheet\" type=\"text/css\" "
                     "href=\"report.css\"></head><body><p class=\"title\">张博涛</p>"
                     "</body></html>"));
        bn::HtmlView view;
        QVERIFY(view.openFile(path));

        QTextCursor cursor = view.findChild<QTextBrowser*>()->document()->find("张博涛");
        QVERIFY(!cursor.isNull());
        const QTextCharFormat format = cursor.charFormat();
        QCOMPARE(format.foreground().color(), QColor(0xFF, 0x00, 0x00));
        QVERIFY2(format.fontFamilies().toStringList().contains("楷体"),
                 qPrintable(format.fontFamilies().toStringList().join(",")));
    }

    // Covers both ways a context menu is requested: the mouse and the keyboard menu key.
    void refusesContextMenu_data() {
        QTest::addColumn<int>("reason");
        QTest::newRow("right click") << int(QContextMenuEvent::Mouse);
        QTest::newRow("menu key") << int(QContextMenuEvent::Keyboard);
    }
    void refusesContextMenu() {
        QFETCH(int, reason);
        const QString path = dir_.filePath("menu.html");
        QVERIFY(writeGbk(path, pageHead("菜单") + "<body><p>右键点击这里</p></body></html>"));
        bn::HtmlView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.openFile(path));

        QWidget* surface = view.findChild<QTextBrowser*>()->viewport();
        const QPoint point(20, 10);
        QContextMenuEvent event(QContextMenuEvent::Reason(reason), point,
                                surface->mapToGlobal(point));
        // Sends a synthetic context-menu event and then a real right click. The 50 ms wait gives
        // any menu time to appear before the check.
        QApplication::sendEvent(surface, &event);
        QTest::mouseClick(surface, Qt::RightButton, {}, point);
        QTest::qWait(50);
        QVERIFY(!popupShown());
    }

    // 150 lines of 12 px text fill about three A4 sheets when the CSS pixel sizes are kept on
    // paper. Laid out in printer dots instead, the text would shrink to a sliver on one sheet.
    void printsToPdf() {
        QStringList lines;
        for (int line = 1; line <= 150; ++line) {
            lines << QStringLiteral("第%1行：天格、人格、地格、总格、外格").arg(line);
        }
        const QString body = "<p>" + lines.join("<br>") + "</p>";
        const QString path = dir_.filePath("long.html");
        QVERIFY(writeGbk(path, pageHead("长页") + "<body>" + body + "</body></html>"));
        bn::HtmlView view;
        QVERIFY(view.openFile(path));

        const QString pdf = dir_.filePath("page.pdf");
        // A high-resolution printer has far more dots per inch than the screen. Sizes taken as
        // printer dots would then shrink, as the comment above describes.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        view.printTo(printer);

        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // The lookahead counts page objects and skips the /Pages tree node. Reading the bytes as
        // Latin-1 keeps them one character per byte.
        auto pages =
            QRegularExpression("/Type\\s*/Page(?!s)").globalMatch(QString::fromLatin1(bytes));
        int count = 0;
        while (pages.hasNext()) {
            pages.next();
            ++count;
        }
        // The range 2 to 4 allows for font metrics moving the expected three sheets by one either
        // way.
        QVERIFY2(count >= 2 && count <= 4, qPrintable(QString("pages: %1").arg(count)));
    }

private:
    // Removed when the test object is destroyed, after all test functions have run.
    QTemporaryDir dir_;
};

// QTEST_MAIN builds the application object that the widget tests need, and runs every private
// slot.
QTEST_MAIN(HtmlViewTest)
#include "html_view_test.moc"
