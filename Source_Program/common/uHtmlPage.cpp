/*
 * Decodes a page and rewrites its opening tags before the browser parses it. PrepareHtmlPage
 * passes each tag to PrepareTag, which returns the repaired text and, on the way, stores the
 * body's colours and margins and the per-cent picture widths in the RHtmlPage. BodyStyleSheet
 * later turns the stored colours into CSS, and LinkTextOfUrl maps the browser's URLs back to names
 * as pages write them.
 */
#include "uHtmlPage.h"

#include "cp1251codec.h"
#include "uUtils.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// A letter must follow "<", so closing tags and comments are left alone.
const QRegularExpression kTag(QStringLiteral("<[A-Za-z][^>]*>"));
// Colour attributes whose value is six hex digits with no "#" before them.
const QRegularExpression kBareColour(
    QStringLiteral(R"(\b((?:bg|border)?color|text|v?link|alink)(\s*=\s*["']?)([0-9A-Fa-f]{6})\b)"),
    QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kNbsp(QStringLiteral("&nbsp(?!;)"),
                               QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kLinkTag(QStringLiteral(R"(^<link\b)"),
                                  QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kBodyTag(QStringLiteral(R"(^<body\b)"),
                                  QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kTableTag(QStringLiteral(R"(^<table\b)"),
                                   QRegularExpression::CaseInsensitiveOption);
const QRegularExpression
    kHeightAttribute(QStringLiteral(R"re(\s+height\s*=\s*(?:"[^"]*"|'[^']*'|[^\s>]+))re"),
                     QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kImgTag(QStringLiteral(R"(^<img\b)"),
                                 QRegularExpression::CaseInsensitiveOption);

// The value of an attribute of a tag, quoted or not; empty when absent.
QString Attribute(const QString &tag, const QString &name) {
    // White space is required before the name, so asking for "link" does not find "vlink". The
    // three groups are the double-quoted, single-quoted and bare forms of the value.
    const QRegularExpression pattern(
        QStringLiteral(R"re(\s%1\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(tag);
    if (!match.hasMatch()) {
        return {};
    }
    for (int group = 1; group <= 3; ++group) {
        // A group that took no part in the match starts at -1, which tells it from a quoted value
        // that is empty.
        if (match.capturedStart(group) >= 0) {
            return match.captured(group);
        }
    }
    return {};
}

int MarginAttribute(const QString &tag, const QString &name) {
    bool ok = false;
    // A missing value or one such as "10px" fails in toInt and gives -1, while a margin of 0 is
    // kept as a real one.
    const int value = Attribute(tag, name).toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

// A style sheet link gets its type and is closed, so that the browser reads
// it and does not swallow the rest of the page.
QString FixLinkTag(QString tag) {
    if (!tag.contains(QStringLiteral("type="), Qt::CaseInsensitive)) {
        // Position 5 is just after "<link".
        tag.insert(5, QStringLiteral(" type=\"text/css\""));
    }
    if (!tag.endsWith(QStringLiteral("/>"))) {
        tag.insert(tag.size() - 1, u'/');
    }
    return tag;
}

void ReadBody(const QString &tag, RHtmlPage &page) {
    page.TextColor = QColor(Attribute(tag, QStringLiteral("text")));
    page.LinkColor = QColor(Attribute(tag, QStringLiteral("link")));
    page.LeftMargin = MarginAttribute(tag, QStringLiteral("leftmargin"));
    page.TopMargin = MarginAttribute(tag, QStringLiteral("topmargin"));
}

void ReadPercentWidth(const QString &tag, RHtmlPage &page) {
    const QString width = Attribute(tag, QStringLiteral("width")).trimmed();
    if (!width.endsWith(u'%')) {
        return;
    }
    bool ok = false;
    // "50%" gives 50. The key is the src value, which ApplyPercentWidths looks up again under the
    // picture's format name; a later tag with the same src replaces the earlier entry.
    const int percent = width.chopped(1).toInt(&ok);
    if (ok && percent > 0) {
        page.PercentWidths.insert(Attribute(tag, QStringLiteral("src")), percent);
    }
}

QString PrepareTag(const QString &found, RHtmlPage &page) {
    QString tag = found;
    // Comes first so that ReadBody already sees the "#", without which QColor would not read six
    // digits as a colour. For example, bgcolor=FF0000 becomes bgcolor=#FF0000; a value that has
    // its "#" does not match.
    tag.replace(kBareColour, QStringLiteral("\\1\\2#\\3"));
    if (kLinkTag.match(tag).hasMatch()) {
        return FixLinkTag(tag);
    }
    if (kTableTag.match(tag).hasMatch()) {
        tag.remove(kHeightAttribute);
    } else if (kBodyTag.match(tag).hasMatch()) {
        ReadBody(tag, page);
    } else if (kImgTag.match(tag).hasMatch()) {
        ReadPercentWidth(tag, page);
    }
    return tag;
}

} // namespace

QString DecodeHtmlPage(const QByteArray &bytes) {
    // Lower case makes the search find the charset however the page spells it.
    if (bytes.left(1024).toLower().contains("charset=utf-8")) {
        return QString::fromUtf8(bytes);
    }
    return FromCp1251(bytes);
}

RHtmlPage PrepareHtmlPage(const QString &text) {
    RHtmlPage page;
    page.Html = ReplaceMatches(text, kTag, [&page](const QRegularExpressionMatch &tag) {
        return PrepareTag(tag.captured(), page);
    });
    // Runs over the whole text, since these entities mostly stand between tags; the pattern skips
    // those already closed.
    page.Html.replace(kNbsp, QStringLiteral("&nbsp;"));
    return page;
}

QString BodyStyleSheet(const RHtmlPage &page) {
    QString sheet;
    if (page.TextColor.isValid()) {
        sheet += QStringLiteral("body{color:%1}").arg(page.TextColor.name());
    }
    if (page.LinkColor.isValid()) {
        sheet += QStringLiteral("a{color:%1}").arg(page.LinkColor.name());
    }
    return sheet;
}

QString LinkTextOfUrl(const QUrl &url) {
    const QString scheme = url.scheme();
    // One letter is a drive, not a protocol: for scheme "c" and path "\pages\a.htm" the result is
    // "C:\pages\a.htm".
    if (scheme.size() == 1) {
        return scheme.toUpper() + u':' + url.path(QUrl::FullyDecoded);
    }
    if (!scheme.isEmpty()) {
        return url.toString(QUrl::FullyDecoded);
    }
    QString text = url.path(QUrl::FullyDecoded);
    if (url.hasFragment()) {
        text += u'#' + url.fragment(QUrl::FullyDecoded);
    }
    return text;
}
