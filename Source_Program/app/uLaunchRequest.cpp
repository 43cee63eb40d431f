/*
 * Turns a request into the line "word value" and back, and takes an Open value apart.
 * LaunchMessage and ReadLaunchMessage must agree on words and layout; a line break in the value
 * comes back as a space. The value's content is not checked until ParseOpenTarget splits it.
 */
#include "uLaunchRequest.h"

#include <QStringList>

namespace {

const QByteArray kFindWord = QByteArrayLiteral("find");
const QByteArray kOpenWord = QByteArrayLiteral("open");

// Answers 0 for text that is no number, is not positive or does not fit 32 bits.
int32_t PositiveNumber(const QString &text) {
    bool number = false;
    const int32_t value = text.trimmed().toInt(&number);
    return number && value > 0 ? value : 0;
}

} // namespace

std::optional<ROpenTarget> ParseOpenTarget(const QString &value) {
    const QStringList pieces = value.split(u'/');
    if (pieces.size() < 2 || pieces.size() > 3) {
        return std::nullopt;
    }
    // "12/345" gives Model 12, Assembly 345 and an empty Label: value(2) answers an empty string
    // past the end of the list, where at(2) must not be called.
    ROpenTarget target{PositiveNumber(pieces.at(0)), PositiveNumber(pieces.at(1)),
                       pieces.value(2).trimmed()};
    if (target.Model == 0 || target.Assembly == 0) {
        return std::nullopt;
    }
    return target;
}

QByteArray LaunchMessage(const RLaunchRequest &request) {
    if (request.Kind == RLaunchRequest::EKind::None) {
        return {};
    }
    const QByteArray &word = request.Kind == RLaunchRequest::EKind::Find ? kFindWord : kOpenWord;
    QString value = request.Value;
    return word + ' ' + value.replace(u'\n', u' ').toUtf8() + '\n';
}

RLaunchRequest ReadLaunchMessage(const QByteArray &message) {
    // The first space ends the word; later ones stay in the value.
    const qsizetype space = message.indexOf(' ');
    if (space < 0 || !message.endsWith('\n')) {
        return {};
    }
    const QByteArray word = message.left(space);
    const QString value = QString::fromUtf8(message.mid(space + 1).chopped(1));
    if (word == kFindWord) {
        return {RLaunchRequest::EKind::Find, value};
    }
    if (word == kOpenWord) {
        return {RLaunchRequest::EKind::Open, value};
    }
    return {};
}
