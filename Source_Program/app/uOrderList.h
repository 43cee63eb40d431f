#pragma once

// The clerk's order list ("Заказ"): the parts collected for one order, each
// with its quantity and a note, kept in a per-user file between runs and
// given out as a spreadsheet file or as tab-separated rows for the
// clipboard. The file is written whole through a temporary file renamed over
// it; one that does not read is set aside as "<file>.bak".

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdint>

struct ROrderLine {
    QString Number;
    QString Name;
    int32_t Model = 0;
    QString ModelName;
    QString Assembly; // the assembly path, " › " between the names
    QString Label;    // the position on the picture
    int Quantity = 1;
    QString Note;
};

class TOrderList final {
public:
    TOrderList() = default;
    Q_DISABLE_COPY_MOVE(TOrderList)

    static constexpr int kMaxQuantity = 9999;
    // A file beyond this, or with more lines, is taken for damaged.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
    static constexpr int kMaxLines = 10000;

    enum class EOpened { Read, Missing, Damaged };
    // Reads the file; a damaged one is renamed to "<file>.bak" (replacing an
    // older one) and the list starts empty. Later changes are stored there.
    EOpened Open(const QString &file);
    const QString &File() const { return file; }

    const QList<ROrderLine> &Lines() const { return lines; }
    // A part already listed at the same place gets the quantity added. The
    // index of the line that holds it; -1 when the list is full.
    int Add(const ROrderLine &line);
    // Quantities are kept between 1 and kMaxQuantity.
    void SetQuantity(int index, int quantity);
    void SetNote(int index, const QString &note);
    void Remove(int index);
    void Clear();

    // Writes the file; false when it could not be replaced (the list stays).
    bool Store() const;

    // UTF-8 with a byte order mark, ";" between fields, a header row, CR LF
    // line ends: what a spreadsheet opens with the Cyrillic intact.
    QByteArray Csv() const;
    // Tab-separated rows with the header, for the clipboard.
    QString Tsv() const;
    // A page for printing: the title, the day it was printed and the lines
    // as a table under the header.
    QString Html(const QDate &day) const;
    // The header's captions, in column order.
    static const QList<QString> &Columns();

private:
    bool Read(const QByteArray &bytes);

    QList<ROrderLine> lines;
    QString file; // empty: kept in memory only
};
