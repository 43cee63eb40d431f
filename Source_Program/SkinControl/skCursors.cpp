/*
 * Draws the program's zoom and hand cursors with QPainter and keeps a table of cursors by number.
 * MakeProgramCursor only builds a cursor; it can be found by number once RegisterCursor has stored
 * it. Both drawing functions start from the same transparent square and end their painter before
 * the pixmap goes into the cursor.
 */
#include "skCursors.h"

#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSide = 32;

QPixmap BlankCursorPixmap() {
    QPixmap pixmap(kSide, kSide);
    // A new QPixmap has undefined contents, so it must be cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A glass with its handle to the lower right; sign: 0 none, 1 plus, -1 minus.
QCursor ZoomCursor(int sign) {
    QPixmap pixmap = BlankCursorPixmap();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF lens(2.5, 2.5, 17, 17);
    // The white strokes come first and are wider than the black ones laid over them (4 against 2
    // on the lens), which leaves a light rim that stands out on dark ground.
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(lens);
    p.drawLine(QPointF(17, 17), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(lens);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 17), QPointF(27, 27));
    p.setPen(QPen(Qt::black, 2));
    if (sign != 0) {
        p.drawLine(QPointF(6.5, 11), QPointF(15.5, 11));
    }
    if (sign > 0) {
        p.drawLine(QPointF(11, 6.5), QPointF(11, 15.5));
    }
    p.end();
    // The hot spot is the centre of the lens: 2.5 + 17 / 2 = 11 both ways.
    return QCursor(pixmap, 11, 11);
}

// A hand seen from its back: fingers spread (open) or curled (closed).
QCursor HandCursor(bool open) {
    QPixmap pixmap = BlankCursorPixmap();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8, 14, 16, 13), 5, 5);
    const qreal fingerTop = open ? 4 : 10;
    for (int i = 0; i < 4; ++i) {
        const qreal x = 8.5 + i * 4;
        // The height shrinks as the top drops, so both poses end inside the palm, which starts at
        // 14: open middle fingers run from 4 to 18, closed ones from 10 to 18. The two outer
        // fingers sit 2 lower.
        hand.addRoundedRect(QRectF(x, fingerTop + (i == 0 || i == 3 ? 2 : 0), 3.5, 18 - fingerTop),
                            1.75, 1.75);
    }
    if (open) {
        QPainterPath thumb;
        thumb.moveTo(9, 22);
        thumb.lineTo(3, 15);
        thumb.lineTo(5.5, 13);
        thumb.lineTo(11, 18);
        hand.addPath(thumb);
    }
    // Merges the overlapping shapes into one outline; otherwise the inner edges would be drawn,
    // and the path's odd-even fill would leave holes where two shapes overlap.
    hand = hand.simplified();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.end();
    return QCursor(pixmap, 16, 16);
}

QMap<int, QCursor> &CursorTable() {
    static QMap<int, QCursor> table; // application-wide, like the cursor numbers
    return table;
}

} // namespace

QCursor MakeProgramCursor(const QString &name) {
    const QString key = name.toUpper();
    if (key == QLatin1String("ZOOM")) {
        return ZoomCursor(0);
    }
    if (key == QLatin1String("ZOOM_IN")) {
        return ZoomCursor(1);
    }
    if (key == QLatin1String("ZOOM_OUT")) {
        return ZoomCursor(-1);
    }
    if (key == QLatin1String("HAND_OPENED")) {
        return HandCursor(true);
    }
    if (key == QLatin1String("HAND_CLOSED")) {
        return HandCursor(false);
    }
    return QCursor(Qt::ArrowCursor);
}

void RegisterCursor(int number, const QCursor &cursor) {
    CursorTable().insert(number, cursor);
}

std::optional<QCursor> RegisteredCursor(int number) {
    const auto it = CursorTable().constFind(number);
    if (it == CursorTable().constEnd()) {
        return std::nullopt;
    }
    return *it;
}
