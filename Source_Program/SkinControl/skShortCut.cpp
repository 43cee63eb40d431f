#include "skShortCut.h"

#include <QStringList>

namespace {

QString QtKeyName(const QString &name) {
    static const struct {
        const char *theirs;
        const char *ours;
    } kAliases[] = {{"bksp", "Backspace"}, {"pgdn", "PgDown"}, {"return", "Return"},
                    {"enter", "Return"},   {"ins", "Ins"},     {"del", "Del"}};
    for (const auto &alias : kAliases) {
        if (name.compare(QLatin1String(alias.theirs), Qt::CaseInsensitive) == 0) {
            return QLatin1String(alias.ours);
        }
    }
    return name;
}

} // namespace

int TextToShortCut(const QString &text) {
    QStringList parts = text.trimmed().split(QLatin1Char('+'));
    if (parts.isEmpty() || parts.back().isEmpty()) {
        return 0;
    }
    parts.back() = QtKeyName(parts.back());
    const QKeySequence sequence =
        QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
        return 0;
    }
    return KeyToShortCut(sequence[0].key(), sequence[0].keyboardModifiers());
}

int KeyToShortCut(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers kept =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeyCombination(kept, static_cast<Qt::Key>(key)).toCombined();
}
