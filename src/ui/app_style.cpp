#include "ui/app_style.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

namespace bn {

void applyAppStyle(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p = app.palette();
    p.setColor(QPalette::Window, QColor(0xf7, 0xf2, 0xe8));
    p.setColor(QPalette::Base, QColor(0xff, 0xfd, 0xf7));
    p.setColor(QPalette::AlternateBase, QColor(0xf4, 0xee, 0xe0));
    p.setColor(QPalette::Button, QColor(0xf1, 0xe9, 0xd8));
    p.setColor(QPalette::Highlight, QColor(0xd9, 0x6b, 0x3f));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xf8, 0xe1));
    app.setPalette(p);
    for (const char* family : {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"}) {
        if (QFontDatabase::hasFamily(QString::fromUtf8(family))) {
            QFont font(QString::fromUtf8(family));
            font.setPointSize(10);
            app.setFont(font);
            break;
        }
    }
    app.setStyleSheet(QStringLiteral(
        "QGroupBox { font-weight: bold; border: 1px solid #d8cbb0; border-radius: 4px;"
        " margin-top: 10px; padding-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #8a4b2a; }"
        "QPushButton#按钮_起名 { font-size: 12pt; font-weight: bold; color: white;"
        " background: #d96b3f; border: 1px solid #b5532b; border-radius: 5px; }"
        "QPushButton#按钮_起名:hover { background: #e27b50; }"
        "QHeaderView::section { background: #efe4cc; padding: 3px; border: 0;"
        " border-right: 1px solid #d8cbb0; border-bottom: 1px solid #d8cbb0; }"));
}

}  // namespace bn
