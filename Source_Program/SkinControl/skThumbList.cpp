/*
 * Parses the lines of a thumbnail strip into entries and writes them as one HTML table row. Target
 * names are lower-cased on loading and then compared exactly, so callers pass them full and in
 * lower case. The pick is held as currentName, which decides the framed cell, and as currentIndex,
 * which decides whether an arrow is at its end. SetLines changes neither, so select again after it
 * to bring the index in line with the new entries.
 */
#include "skThumbList.h"

#include "cp1251codec.h"
#include "uUtils.h"

namespace {

QString FullLowerName(const QString &name) {
    return Cp1251Lower(ExpandRelativePath(name, QString()));
}

void SplitArrow(const QString &value, QString &image, QString &imageOff) {
    QString rest = value;
    image = SplitFirst(rest, QStringLiteral("*"));
    imageOff = rest;
}

} // namespace

void TThumbList::SetLines(const QStringList &lines) {
    entries.clear();
    for (const QString &line : lines) {
        // Each split takes the text before its separator and leaves the remainder in rest:
        // "a.jpg=b.swf;First" gives the thumbnail "a.jpg", the target "b.swf" and the caption
        // "First".
        QString rest = line;
        const QString thumb = SplitFirst(rest, QStringLiteral("="));
        const QString target = SplitFirst(rest, QStringLiteral(";"));
        entries.append({FullLowerName(target), FullLowerName(thumb), rest});
    }
}

QString TThumbList::TargetName(int index) const {
    return index >= 0 && index < entries.size() ? entries[index].target : QString();
}

QString TThumbList::Caption(const QString &target) const {
    const int index = IndexOfName(target);
    return index < 0 ? QString() : entries[index].caption;
}

int TThumbList::IndexOfName(const QString &target) const {
    // Searches from the end, so that among entries with the same target the last one is found.
    for (int i = Count() - 1; i >= 0; --i) {
        if (entries[i].target == target) {
            return i;
        }
    }
    return -1;
}

bool TThumbList::SelectName(const QString &target) {
    const int index = IndexOfName(target);
    if (index < 0) {
        return false;
    }
    currentName = target;
    currentIndex = index;
    return true;
}

bool TThumbList::SelectIndex(int index) {
    if (index < 0 || index >= Count()) {
        return false;
    }
    currentIndex = index;
    return SelectName(entries[index].target);
}

void TThumbList::SetNextArrow(const QString &value) {
    SplitArrow(value, nextImage, nextImageOff);
}

void TThumbList::SetPrevArrow(const QString &value) {
    SplitArrow(value, prevImage, prevImageOff);
}

QString TThumbList::ArrowCell(const QString &link, const QString &image, const QString &imageOff,
                              bool atEnd) const {
    // Without an unlinked picture the arrow stays a link even at the end of the row.
    if (atEnd && !imageOff.isEmpty()) {
        return QStringLiteral("<td><img src=\"") + imageOff + QStringLiteral("\"></td>");
    }
    return QStringLiteral("<td><a href=\"") + link + QStringLiteral("\"><img src=\"") + image +
           QStringLiteral("\" Active></a></td>");
}

// The white frame has two blanks before "bordercolor", as the row has
// always been written.
QString TThumbList::EntryCell(const REntry &entry) const {
    const QString &t = entry.target;
    // The test for an empty target matters because currentName starts empty: such an entry would
    // otherwise count as picked. It gets a bare picture with neither frame nor link. The
    // comparison is by name, so entries sharing the picked target are all framed red.
    const bool picked = !t.isEmpty() && t == currentName;
    const bool linked = !t.isEmpty() && !picked;
    QString cell;
    if (picked) {
        cell += QStringLiteral("<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" "
                               "cellspacing=\"0\" bordercolor=\"#FF0000\"><tr><td>");
    } else if (linked) {
        cell += QStringLiteral("<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" "
                               "cellspacing=\"0\"  bordercolor=\"#FFFFFF\"><tr><td>");
        cell += QStringLiteral("<a href=\"") + t + QStringLiteral("\">");
    }
    cell += QStringLiteral("<img src=\"") + entry.thumb + QStringLiteral("\">");
    if (linked) {
        cell += QStringLiteral("</a>");
    }
    // A non-empty target opened a table in one of the two branches above, so this closes either
    // frame.
    if (!t.isEmpty()) {
        cell += QStringLiteral("</td></tr></table>");
    }
    return cell;
}

QString TThumbList::BuildHtml() const {
    if (entries.isEmpty()) {
        return QString();
    }
    QStringList lines = {QStringLiteral("<html>"), QStringLiteral("<head></head>"),
                         QStringLiteral("<body Link=FFFFFF leftMargin=0 topMargin=1 "
                                        "rigthMargin=0>")};
    if (Centered) {
        lines.append(QStringLiteral("<center>"));
    }
    lines.append(QStringLiteral("<table border=\"0\"><tr>"));
    if (!prevImage.isEmpty()) {
        // currentIndex starts at 0, so this arrow is in its end form before anything is selected.
        // With a single entry both arrows are. The "$prev" link takes the place of a target name,
        // which sets the arrow apart from the entries.
        lines.append(
            ArrowCell(QStringLiteral("$prev"), prevImage, prevImageOff, currentIndex == 0));
    }
    for (const REntry &entry : entries) {
        lines.append(QStringLiteral("<td>"));
        lines.append(EntryCell(entry));
        lines.append(QStringLiteral("</td>"));
    }
    if (!nextImage.isEmpty()) {
        lines.append(ArrowCell(QStringLiteral("$next"), nextImage, nextImageOff,
                               currentIndex == Count() - 1));
    }
    lines.append(QStringLiteral("</tr></table>"));
    if (Centered) {
        lines.append(QStringLiteral("</center>"));
    }
    lines.append(QStringLiteral("</body>"));
    lines.append(QStringLiteral("</html>"));
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
