/*
 * Turns shortcut texts and key presses into the same kind of int, a Qt key combined with its
 * modifier bits, so that matching is a plain comparison. TextToShortCut and KeyPressShortCuts both
 * build their codes through KeyToShortCut; a code combined by hand would miss its folding of
 * equivalent keys.
 */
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

bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsLatinLetterOrDigit(int key) {
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

int TextToShortCut(const QString &text) {
    QString trimmed = text.trimmed();
    // A trailing "++" is the plus key after a modifier, a lone "+" the key.
    const bool plusKey = trimmed == u"+" || trimmed.endsWith(QLatin1String("++"));
    // Chopping one "+" leaves an empty last part, which then becomes the key: "Ctrl++" is cut to
    // "Ctrl+", split into "Ctrl" and "", and ends as "Ctrl" and "+".
    if (plusKey) {
        trimmed.chop(1);
    }
    QStringList parts = trimmed.split(QLatin1Char('+'));
    if (plusKey) {
        parts.back() = QStringLiteral("+");
    }
    if (parts.isEmpty() || parts.back().isEmpty()) {
        return 0;
    }
    parts.back() = QtKeyName(parts.back());
    const QKeySequence sequence =
        QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
    // A text with a comma can parse as several key strokes; only a single one has a code.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
        return 0;
    }
    return KeyToShortCut(sequence[0].key(), sequence[0].keyboardModifiers());
}

int KeyToShortCut(int key, Qt::KeyboardModifiers modifiers) {
    // Other modifier bits, such as the keypad's, are dropped so that they cannot spoil the
    // comparison.
    const Qt::KeyboardModifiers kept =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
    } else if (key == Qt::Key_Enter) {
        key = Qt::Key_Return;
    }
    return QKeyCombination(kept, static_cast<Qt::Key>(key)).toCombined();
}

QList<int> KeyPressShortCuts(int key, Qt::KeyboardModifiers modifiers, int latinKey) {
    QList<int> codes = {KeyToShortCut(key, modifiers)};
    // Function and cursor keys lie above this range and letters are excluded, so Shift+F5 and
    // Shift+A never match without their Shift.
    const bool symbol = key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis &&
                        !(key >= Qt::Key_A && key <= Qt::Key_Z);
    if (symbol && modifiers.testFlag(Qt::ShiftModifier)) {
        codes.append(KeyToShortCut(key, modifiers & ~Qt::ShiftModifier));
    }
    if (latinKey != 0 && latinKey != key && !IsLatinLetterOrDigit(key)) {
        codes.append(KeyToShortCut(latinKey, modifiers));
    }
    return codes;
}
