#include "ui/about_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/icons.h"

namespace bn {

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("AboutUs"));
    setWindowTitle(QStringLiteral("关于软件"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* logo = new QLabel;
    logo->setPixmap(badgePixmap(QStringLiteral("名"), QColor(0xd9, 0x6b, 0x3f), 64));
    top->addWidget(logo, 0, Qt::AlignTop);
    auto* text = new QLabel;
    text->setObjectName(QStringLiteral("标签_关于"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setText(QStringLiteral(
        "<h2>朗禾专业宝宝取名软件 V1.2</h2>"
        "<p>按康熙字典笔画计算五格、三才与八十一数理，为宝宝挑选音、形、义俱佳的名字；"
        "另有姓名评分、生辰八字、唐诗取名和新华字典。</p>"
        "<p>汉字笔画、读音与繁体取自 Unicode 汉字数据库（Unihan）与 OpenCC；"
        "唐诗取自 chinese-poetry 诗词库（MIT 许可）；数理与三才解释由本软件编写。</p>"
        "<p>设置与起名记录保存在程序目录下的 config.dat。</p>"));
    top->addWidget(text, 1);
    layout->addLayout(top);
    auto* close = new QPushButton(QStringLiteral("确定"));
    close->setObjectName(QStringLiteral("按钮_关于确定"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(440, 260);
}

}  // namespace bn
