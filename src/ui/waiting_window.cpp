#include "ui/waiting_window.h"

#include <QPainter>
#include <QTimer>

namespace bn {

WaitingWindow::WaitingWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("LumoBaoBaoWaiting"));
    setWindowTitle(QStringLiteral("请稍等"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(380, 52);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % 12;
        update();
    });
    timer->start(80);
}

void WaitingWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xd8, 0xcb, 0xb0), 1));
    p.setBrush(palette().window());
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 6, 6);
    // A ring of twelve dots, the brightest one turning.
    const QPointF centre(28, height() / 2.0);
    for (int i = 0; i < 12; ++i) {
        const int age = (frame_ - i + 12) % 12;
        QColor c(0xd9, 0x6b, 0x3f);
        c.setAlpha(255 - age * 18);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.save();
        p.translate(centre);
        p.rotate(i * 30.0);
        p.drawEllipse(QPointF(0, -12), 3, 3);
        p.restore();
    }
    p.setPen(palette().windowText().color());
    p.drawText(rect().adjusted(56, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("正在生成,请稍等一下......"));
}

}  // namespace bn
