#include "ui/report_window.h"

#include <QAction>
#include <QFrame>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include "ui/html_view.h"
#include "ui/icons.h"

namespace bn {
namespace {

const char* const kCaption = "姓名详细解释";
constexpr QSize kWindowSize(876, 534);

// The toolbar both windows share. Of its items only printing and closing act, so only
// those are shown.
QToolBar* makeToolbar(QMainWindow* window, std::function<void()> print) {
    auto* bar = new QToolBar(QStringLiteral("工具条"));
    bar->setObjectName(QStringLiteral("工具条1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* printAction = bar->addAction(badgeIcon(QStringLiteral("印"), QColor(0x3a, 0x7b, 0xd5)),
                                          QStringLiteral("打印"));
    printAction->setObjectName(QStringLiteral("工具_打印"));
    QObject::connect(printAction, &QAction::triggered, window, std::move(print));
    bar->addSeparator();
    QAction* quit = bar->addAction(badgeIcon(QStringLiteral("退"), QColor(0x8a, 0x8a, 0x8a)),
                                   QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("工具_退出"));
    QObject::connect(quit, &QAction::triggered, window, &QWidget::close);
    window->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QWidget* centralWith(QWidget* content) {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("分组框4"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addWidget(content, 1);
    return central;
}

HtmlView* makeView(int number, const QString& file) {
    auto* view = new HtmlView;
    view->setObjectName(QStringLiteral("网页浏览框%1").arg(number));
    view->openFile(file);
    return view;
}

void setUpWindow(QMainWindow* window, const QString& caption) {
    window->setObjectName(QStringLiteral("LumoBaoBaoConten"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    auto* status = new QStatusBar;
    status->setObjectName(QStringLiteral("状态条1"));
    window->setStatusBar(status);
    window->resize(kWindowSize);
}

}  // namespace

ReportWindow::ReportWindow(const QString& nameText, const QString& reportFile,
                           const std::vector<QString>& characterFiles,
                           const QStringList& characterTitles, const QString& surnameFile,
                           QWidget* parent)
    : QMainWindow(parent, Qt::Window) {
    // The caption is the name followed by the window's own caption.
    setUpWindow(this, nameText + QString::fromUtf8(kCaption));
    makeToolbar(this, [this] { printCurrentPage(); });
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("高级选择夹1"));
    views_.push_back(makeView(1, reportFile));
    tabs_->addTab(views_.back(), QString::fromUtf8(kCaption));
    // Pages 1..4: one per character; those the name does not use stay hidden.
    for (int page = 1; page <= 4; ++page) {
        const size_t i = static_cast<size_t>(page - 1);
        const bool used = i < characterFiles.size();
        views_.push_back(makeView(page + 1, used ? characterFiles[i] : QString()));
        tabs_->addTab(views_.back(),
                      used ? characterTitles.value(page - 1) : QString::number(page));
        tabs_->setTabVisible(page, used);
    }
    views_.push_back(makeView(6, surnameFile));
    tabs_->addTab(views_.back(), QStringLiteral("姓氏起源"));
    setCentralWidget(centralWith(tabs_));
}

void ReportWindow::printCurrentPage() {
    views_.at(static_cast<size_t>(tabs_->currentIndex()))->printPage(this);
}

SingleReportWindow::SingleReportWindow(const QString& file, QWidget* parent)
    : QMainWindow(parent, Qt::Window) {
    setUpWindow(this, QString::fromUtf8(kCaption));
    makeToolbar(this, [this] { view_->printPage(this); });
    view_ = makeView(1, file);
    setCentralWidget(centralWith(view_));
}

}  // namespace bn
