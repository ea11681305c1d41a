#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace bn {

// The program's pictures are drawn, not shipped: a round badge with one character on it,
// in the colour of its role. size is the edge in pixels.
QPixmap badgePixmap(const QString& glyph, const QColor& colour, int size);
QIcon badgeIcon(const QString& glyph, const QColor& colour);

// The seven status-bar pictures of the naming modes, by image index 0..6.
QPixmap modeStatusPixmap(int imageIndex);

// Image 0 of the result lists.
QIcon resultRowIcon();

}  // namespace bn
