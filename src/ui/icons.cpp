/*
 * Draws every icon at run time as a shaded circle with one white character in the middle.
 * badgePixmap paints a single size, badgeIcon gathers four sizes of the same badge into one icon,
 * and the two helpers below only choose a glyph and a colour for a fixed role.
 */
#include "ui/icons.h"

#include <QFont>
#include <QPainter>
#include <array>

namespace bn {

QPixmap badgePixmap(const QString& glyph, const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre sits above and to the left of the middle, so the disc shades from a
    // lighter spot toward the plain colour at its rim.
    QRadialGradient fill(size * 0.35, size * 0.3, size * 0.8);
    fill.setColorAt(0, colour.lighter(150));
    fill.setColorAt(1, colour);
    p.setBrush(fill);
    p.setPen(QPen(colour.darker(130), qMax(1.0, size / 24.0)));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont font;
    // The glyph is about 0.58 of the edge but never under 8 pixels: a 16-pixel badge gets
    // int(9.28) = 9.
    font.setPixelSize(qMax(8, int(size * 0.58)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return pixmap;
}

QIcon badgeIcon(const QString& glyph, const QColor& colour) {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        icon.addPixmap(badgePixmap(glyph, colour, size));
    }
    return icon;
}

QPixmap modeStatusPixmap(int imageIndex) {
    struct Badge {
        const char* glyph;
        QColor colour;
    };
    // Image indexes as the mode radio buttons use them.
    static const std::array<Badge, 7> badges = {{
        {"经", QColor(0x3a, 0x7b, 0xd5)},
        {"高", QColor(0xd9, 0x3f, 0x3f)},
        {"诗", QColor(0x7a, 0x4f, 0xb5)},
        {"组", QColor(0x2f, 0x9e, 0x6e)},
        {"小", QColor(0xe0, 0x8a, 0x1e)},
        {"英", QColor(0x1f, 0x8f, 0xa8)},
        {"吉", QColor(0xc2, 0x2f, 0x7a)},
    }};
    // An index outside 0..6 is clamped to the nearest end, so at() cannot throw: -1 shows the
    // first badge and 9 shows the last.
    const Badge& b = badges.at(static_cast<size_t>(qBound(0, imageIndex, 6)));
    return badgePixmap(QString::fromUtf8(b.glyph), b.colour, 18);
}

QIcon resultRowIcon() {
    return badgeIcon(QStringLiteral("名"), QColor(0xd9, 0x6b, 0x3f));
}

}  // namespace bn
