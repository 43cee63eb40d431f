/*
 * Text, value and path helpers with no state of their own, which the other code builds on: the
 * grid uses IsEven, the page repair ReplaceMatches. The splitting functions consume their
 * argument, so repeated calls walk through the fields of a text, as SetFontFromString does.
 * StrToInt and ParseColor report bad input by throwing EConvertError. The path functions work on
 * the text of a name, and the expanding ones put relative names under the program's folder or a
 * given base.
 */
#include "uUtils.h"

#include "cp1251codec.h"
#include "uLimits.h"

#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <limits>

EConvertError::EConvertError(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace {

[[noreturn]] void ThrowNotInteger(const QString &text) {
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int HexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') {
        return c.unicode() - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c.unicode() - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c.unicode() - u'A' + 10;
    }
    return -1;
}

// Hexadecimal digits (at least one) whose value fits in 32 bits.
bool ParseHex(QStringView digits, std::uint32_t &value) {
    if (digits.isEmpty()) {
        return false;
    }
    // Checked after each digit, so v is below 2^32 before the next step and cannot overflow 64
    // bits however long the text is. The caller's value is written only on success.
    std::uint64_t v = 0;
    for (const QChar c : digits) {
        const int d = HexDigit(c);
        if (d < 0) {
            return false;
        }
        v = v * 16 + std::uint64_t(d);
        if (v > std::numeric_limits<std::uint32_t>::max()) {
            return false;
        }
    }
    value = std::uint32_t(v);
    return true;
}

bool IsPathDelimiter(QChar c) {
    return c == u'\\' || c == u'/' || c == u':';
}

// The folder holding a path, without its trailing "\" unless that belongs to
// the root ("C:\", "/").
QString ParentFolder(const QString &path) {
    // "C:\a\b" gives "C:\a": the search stops at the last backslash, which is then dropped. "C:\a"
    // gives "C:\", because the character before that backslash is a colon. A path without a
    // delimiter gives an empty string.
    qsizetype i = path.size() - 1;
    while (i >= 0 && !IsPathDelimiter(path[i])) {
        --i;
    }
    if (i > 0 && path[i] != u':' && !IsPathDelimiter(path[i - 1])) {
        --i;
    }
    return path.left(i + 1);
}

} // namespace

// ---- text splitting ----

QString SplitFirst(QString &text, const QString &separator) {
    // "a*b*c" returns "a" and leaves "b*c". When the separator is empty or not found, the whole
    // text is returned and the argument emptied, so further calls give empty fields.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (at < 0) {
        QString head = text;
        text.clear();
        return head;
    }
    QString head = text.left(at);
    text.remove(0, at + separator.size());
    return head;
}

QString SplitLast(QString &text, const QString &separator) {
    const qsizetype n = separator.size();
    for (qsizetype s = text.size() - n; n > 0 && s >= n; --s) {
        if (QStringView(text).mid(s, n) == separator) {
            QString tail = text.mid(s + n - 1);
            text.truncate(s);
            return tail;
        }
    }
    QString tail = text;
    text.clear();
    return tail;
}

QString TextBefore(const QString &text, const QString &separator) {
    // SplitFirst eats its argument, so it works on a copy.
    QString rest = text;
    return SplitFirst(rest, separator);
}

QString TakeChars(int count, QString &text) {
    if (count <= 0) {
        return QString();
    }
    QString head = text.left(count);
    // The size of the head is used because count may exceed the length of the text.
    text.remove(0, head.size());
    return head;
}

QString ShortenText(const QString &text, int max) {
    if (max <= 0 || max > text.size()) {
        return text;
    }
    // Cuts at a blank where there is one: "one two three" with max 8 keeps "one two", whose last
    // blank is at 3, and gives "one...". Without a blank the cut text is returned with no dots.
    const QString kept = text.left(max - 1);
    const qsizetype blank = kept.lastIndexOf(u' ');
    return blank >= 0 ? kept.left(blank) + QStringLiteral("...") : kept;
}

// Returns the index of the first hit from start on, or -1; case is ignored, and a negative start
// counts as 0. Passing the last hit plus 1 as start continues a search. The progress callback gets
// the number of the item just compared, counted from 1, and is called for the hit too.
int FindInList(const QStringList &list, const QString &text, int start,
               const std::function<void(int)> &progress, bool prefixOnly) {
    if (text.isEmpty()) {
        return -1;
    }
    const QString wanted = Cp1251Lower(text);
    for (qsizetype i = qMax(start, 0); i < list.size(); ++i) {
        const QString item = Cp1251Lower(list[i]);
        const bool hit = prefixOnly ? item.startsWith(wanted) : item.contains(wanted);
        if (progress) {
            progress(int(i + 1));
        }
        if (hit) {
            return int(i);
        }
    }
    return -1;
}

void CopyNames(const QStringList &lines, QStringList &target) {
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" still adds an empty entry, so the added names stay in step with the
        // lines. What target already held is kept.
        target.append(eq < 0 ? QString() : line.left(eq));
    }
}

QString TrimBlanks(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Codes up to 32 cover the space, tabs, line breaks and other control characters.
    while (first < last && text[first].unicode() <= 32) {
        ++first;
    }
    while (last > first && text[last - 1].unicode() <= 32) {
        --last;
    }
    return text.mid(first, last - first);
}

// Takes CR LF, a lone CR and a lone LF as one break each. "a\r\n\nb" gives "a", "" and "b"; a
// break at the very end adds no empty line.
QStringList SplitLines(const QString &text) {
    QStringList lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            continue;
        }
        lines.append(text.mid(begin, i - begin));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        }
        begin = i + 1;
    }
    if (begin < text.size()) {
        lines.append(text.mid(begin));
    }
    return lines;
}

QString ReplaceMatches(const QString &text, const QRegularExpression &pattern,
                       const std::function<QString(const QRegularExpressionMatch &)> &replacement) {
    // The iterator runs over the original text, so what a replacement inserts is not searched
    // again. The text between matches is copied unchanged, and done marks where the next such
    // stretch begins.
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += replacement(match);
        done = match.capturedEnd();
    }
    return result += QStringView(text).mid(done);
}

// ---- values ----

bool TextToBool(const QString &text, bool def) {
    const QString t = TrimBlanks(text).toLower();
    if (t == u"true" || t == u"1") {
        return true;
    }
    if (t == u"false" || t == u"0") {
        return false;
    }
    return def;
}

QString BoolToText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool IsEven(int value) {
    // Holds for negative values too, where an odd number leaves -1.
    return value % 2 == 0;
}

// Accepts leading spaces, one sign, then decimal digits or "$" with hex digits; anything else,
// trailing spaces included, throws.
int StrToInt(const QString &text) {
    QStringView t(text);
    while (!t.isEmpty() && t.front() == u' ') {
        t = t.mid(1);
    }
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    if (!t.isEmpty() && t.front() == u'$') {
        std::uint32_t v = 0;
        if (!ParseHex(t.mid(1), v)) {
            ThrowNotInteger(text);
        }
        // Hex digits fill the 32 bits directly, so "$FFFFFFFF" is -1. Negating the unsigned value
        // wraps by definition, and "-$1" is -1 as well.
        const std::uint32_t signedV = negative ? 0u - v : v;
        return int(std::int32_t(signedV));
    }
    if (t.isEmpty()) {
        ThrowNotInteger(text);
    }
    std::int64_t v = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9') {
            ThrowNotInteger(text);
        }
        v = v * 10 + (c.unicode() - '0');
        // Allows 2147483648, one past the largest int, because with a minus sign it is the
        // smallest one. The check after the sign is applied refuses it as a positive number.
        // Stopping here also keeps long digit strings from overflowing v.
        if (v > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) {
            ThrowNotInteger(text);
        }
    }
    v = negative ? -v : v;
    if (v > std::numeric_limits<std::int32_t>::max()) {
        ThrowNotInteger(text);
    }
    return int(v);
}

// The number holds blue, green and red from high to low, so the "#" form has its bytes swapped
// first. "#FF8000" becomes "$0080FF", which gives red FF, green 80 and blue 00. Digits without a
// prefix are read as if "$" stood before them.
QColor ParseColor(const QString &text) {
    QString t = text;
    if (t.startsWith(u'#')) {
        t = u'$' + SwapColorBytes(t.mid(1));
    }
    if (!t.startsWith(u'$')) {
        t = u'$' + text;
    }
    std::uint32_t v = 0;
    if (!ParseHex(QStringView(t).mid(1), v)) {
        throw EConvertError(QStringLiteral("'%1' is not a valid colour value").arg(text));
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString SwapColorBytes(const QString &text) {
    // Shorter text is returned unchanged; of longer text only the first six characters are used.
    if (text.size() < 6) {
        return text;
    }
    return text.mid(4, 2) + text.mid(2, 2) + text.mid(0, 2);
}

// Reads "name*size*colour*style", for example "Arial*12*#FF0000*bi". An empty field leaves that
// setting as it was, so "**#FF0000" changes the colour alone. A bad size or colour throws after
// the fields before it have been applied.
void SetFontFromString(QFont &font, QColor &color, const QString &text) {
    QString rest = text;
    const QString name = SplitFirst(rest, QStringLiteral("*"));
    const QString size = SplitFirst(rest, QStringLiteral("*"));
    const QString colour = SplitFirst(rest, QStringLiteral("*"));
    if (!name.isEmpty()) {
        font.setFamily(name);
    }
    if (!size.isEmpty()) {
        // A negative size is a height in pixels, as the platform's fonts take it.
        const int points = std::clamp(StrToInt(size), -kMaxFontSize, kMaxFontSize);
        if (points > 0) {
            font.setPointSize(points);
        } else if (points < 0) {
            font.setPixelSize(-points);
        }
    }
    if (!colour.isEmpty()) {
        color = ParseColor(colour);
    }
    if (rest.isEmpty()) {
        return;
    }
    const QString style = rest.toLower();
    // A style field that is present sets all four styles, so one whose letter is absent is
    // switched off.
    font.setBold(style.contains(u'b'));
    font.setItalic(style.contains(u'i'));
    font.setUnderline(style.contains(u'u'));
    font.setStrikeOut(false);
}

// ---- paths ----

QString GetExeFolder() {
    return ExtractFilePath(GetProgramFile());
}

QString AddTrailingBackslash(const QString &path) {
    // An empty path stays empty; a lone backslash would turn it into a root.
    if (path.isEmpty() || path.endsWith(u'\\')) {
        return path;
    }
    return path + u'\\';
}

QString RemoveTrailingBackslash(const QString &path) {
    return path.endsWith(u'\\') ? path.chopped(1) : path;
}

// Keeps the delimiter: "C:\a\b.txt" gives "C:\a\", and a bare file name gives an empty string.
// ExtractFileName relies on this to cut exactly at the name.
QString ExtractFilePath(const QString &name) {
    qsizetype i = name.size() - 1;
    while (i >= 0 && !IsPathDelimiter(name[i])) {
        --i;
    }
    return name.left(i + 1);
}

QString ExtractFileName(const QString &name) {
    return name.mid(ExtractFilePath(name).size());
}

QString ExpandExePath(const QString &name) {
    if (name.isEmpty() || IsFullPath(name)) {
        return name;
    }
    // The folder ends in its own delimiter, so a leading backslash of the name is dropped.
    return GetExeFolder() + (name.startsWith(u'\\') ? name.mid(1) : name);
}

QString ExpandRelativePath(const QString &name, const QString &base) {
    if (name.isEmpty() || IsFullPath(name)) {
        return name;
    }
    QString folder = AddTrailingBackslash(base.isEmpty() ? GetExeFolder() : base);
    QString kept = name;
    // Done before counting, so that "../" is counted as a step up too.
    kept.replace(u'/', u'\\');
    const QString up = QStringLiteral("..\\");
    const qsizetype steps = kept.count(up);
    if (steps > 0) {
        kept = kept.mid(kept.lastIndexOf(up) + up.size());
        // With the backslash still there, the first ParentFolder call would strip just that and
        // climb one level too few. From "C:\app\data", "..\img\x.png" climbs once to "C:\app" and
        // gives "C:\app\img\x.png".
        folder = RemoveTrailingBackslash(folder);
        for (qsizetype i = 0; i < steps; ++i) {
            folder = ParentFolder(folder);
        }
        folder = AddTrailingBackslash(folder);
    }
    return folder + kept;
}

int GetExeDriveKind() {
    return GetDriveKind(GetProgramFile());
}
