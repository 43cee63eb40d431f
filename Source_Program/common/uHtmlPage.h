#pragma once

// Reading HTML pages for the panes and the help: decoding their bytes and
// preparing their text so that the text browser shows what the page's
// authors wrote for an older renderer.

#include <QColor>
#include <QHash>
#include <QString>

class QUrl;

// A page's bytes as text: UTF-8 when the page says so in its first kilobyte,
// code page 1251 otherwise (with or without a charset of its own).
QString DecodeHtmlPage(const QByteArray &bytes);

// What PrepareHtmlPage made of a page.
struct RHtmlPage {
    QString Html;        // the text to give the browser
    QColor TextColor;    // the body's "text" colour; invalid when not given
    QColor LinkColor;    // the body's "link" colour; invalid when not given
    int LeftMargin = -1; // the body's "leftmargin"; -1 when not given
    int TopMargin = -1;  // the body's "topmargin"; -1 when not given
    // Pictures with a width in per cent of the pane: picture name -> per cent.
    QHash<QString, int> PercentWidths;
};

// Repairs what the browser would get wrong: table heights (a fixed frame
// height that clips every row; dropped before parsing, which costs no
// second layout), colour attributes of six hex digits without "#" (shown
// black), "&nbsp" without ";" (shown literally),
// style sheet links without a type (ignored) or left open (a blank page);
// takes the body's colours and margins, which the browser ignores, and the
// per-cent picture widths, which it cannot scale.
RHtmlPage PrepareHtmlPage(const QString &text);

// The style sheet that gives a prepared page its body's colours; empty when
// the body gave none.
QString BodyStyleSheet(const RHtmlPage &page);

// A link or resource name as the page wrote it. The browser's URL makes a
// drive letter its scheme and percent-encodes backslashes; this undoes both.
QString LinkTextOfUrl(const QUrl &url);
