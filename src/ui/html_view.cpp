#include "ui/html_view.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "ui/qt_text.h"

namespace bn {

// The pages and their style sheets are GBK. Left to itself, Qt reads style sheets as UTF-8 and
// finds a page's encoding only in some spellings of the charset declaration and only when it
// was built with ICU, so every text resource of a local page is read here through the
// program's one GBK conversion. Images keep Qt's own loading.
class GbkTextBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        // Qt hands over names already resolved against the page's folder.
        if (type == QTextDocument::ImageResource || !name.isLocalFile()) {
            return QTextBrowser::loadResource(type, name);
        }
        QFile file(name.toLocalFile());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return fromGbk(file.readAll().toStdString());
    }
};

HtmlView::HtmlView(QWidget* parent) : QWidget(parent), browser_(new GbkTextBrowser(this)) {
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);  // web addresses go to the desktop's browser
    // Refused outright rather than left to the parent, so a right click shows nothing at all.
    browser_->setContextMenuPolicy(Qt::PreventContextMenu);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The pages are printable documents with colours of their own: whatever the skin, they
    // stay dark text on paper.
    QPalette paper = browser_->palette();
    paper.setColor(QPalette::Base, QColor(0xff, 0xfd, 0xf7));
    paper.setColor(QPalette::Text, Qt::black);
    browser_->setPalette(paper);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    setFocusProxy(browser_);
}

bool HtmlView::openFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        browser_->clear();
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (browser_->source().adjusted(QUrl::RemoveFragment) == url) {
        browser_->reload();
    } else {
        browser_->setSource(url);
    }
    return true;
}

void HtmlView::printPage(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted) {
        printTo(printer);
    }
}

void HtmlView::printTo(QPrinter& printer) {
    // The pages size their fonts and boxes in CSS pixels. Laid out on the printer itself,
    // a pixel would be one printer dot and the text unreadably small, so the page is laid
    // out at 96 dots per inch, as on screen, and the painter scales it up to the printer.
    constexpr double kLayoutDpi = 96.0;
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    layoutDevice.setDotsPerMeterX(dotsPerMeter);
    layoutDevice.setDotsPerMeterY(dotsPerMeter);

    std::unique_ptr<QTextDocument> document(browser_->document()->clone());
    document->documentLayout()->setPaintDevice(&layoutDevice);

    QPainter painter(&printer);
    if (!painter.isActive()) {
        return;
    }
    const double scale = printer.resolution() / kLayoutDpi;
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF pageSize(printable.width() / scale, printable.height() / scale);
    document->setPageSize(pageSize);

    const int pages = document->pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            printer.newPage();
        }
        const double top = page * pageSize.height();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -top);
        document->drawContents(&painter, QRectF(QPointF(0, top), pageSize));
        painter.restore();
    }
}

QString HtmlView::toPlainText() const {
    return browser_->toPlainText();
}

}  // namespace bn
