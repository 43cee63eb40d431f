/*
 * Keeps the order's lines in memory and moves them between a tab-separated UTF-8 file and three
 * outgoing forms: CSV, plain tabbed text and an HTML page. Open sets the path that Store writes
 * to, so it has to run before anything can be saved. The editing methods change memory alone; the
 * caller decides when to call Store. Escaping on writing and unescaping on reading mirror each
 * other, so one row of the file is one order line whatever its texts hold.
 */
#include "uOrderList.h"

#include "platform.h"
#include "uGridHtml.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace {

// Compared whole with the file's first row, so changing this text makes Read refuse existing files
// and Open set them aside.
const QByteArray kFileHeader = QByteArrayLiteral("orvelo order 1");
// Has to match both the number of entries LineFields gives and the indices 0 to 7 that Read takes.
constexpr int kFieldCount = 8;
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

// A tab, a line feed or a backslash inside a field of the file.
QString EscapeField(QString text) {
    // The backslash goes first: done later, it would double the backslashes just put in for tabs
    // and line feeds, and a tab would read back as a backslash and a "t". Carriage returns are
    // dropped for good.
    return text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QString());
}

QString UnescapeField(const QString &text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end has no partner, so it is kept as an ordinary character.
        if (text.at(i) != u'\\' || i + 1 == text.size()) {
            plain += text.at(i);
            continue;
        }
        // Both characters of a pair are consumed together: two backslashes followed by "t" give
        // one backslash and a "t", not a tab.
        const QChar next = text.at(++i);
        plain += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next;
    }
    return plain;
}

QStringList LineFields(const ROrderLine &line) {
    // This order is the file format. The model's number is written as well because SamePlace
    // compares it after a reload.
    return {line.Number,   line.Name,  QString::number(line.Model),    line.ModelName,
            line.Assembly, line.Label, QString::number(line.Quantity), line.Note};
}

// A CSV field in quotes when it holds a separator, a quote or a line end.
QString CsvField(const QString &text) {
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        return text;
    }
    // Inner quotes are doubled, so the text 5" comes out as "5""".
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The columns a clerk reads: the model's number stays in the file only.
QStringList ShownFields(const ROrderLine &line) {
    return {line.Number,   line.Name,  line.ModelName,
            line.Assembly, line.Label, QString::number(line.Quantity),
            line.Note};
}

// Name, model name and note are not compared, so adding to a listed part leaves the texts it
// already has.
bool SamePlace(const ROrderLine &a, const ROrderLine &b) {
    return a.Number == b.Number && a.Model == b.Model && a.Assembly == b.Assembly &&
           a.Label == b.Label;
}

} // namespace

const QList<QString> &TOrderList::Columns() {
    static const QList<QString> columns = {
        QStringLiteral("Номер"),     QStringLiteral("Наименование"), QStringLiteral("Модель"),
        QStringLiteral("Узел"),      QStringLiteral("Позиция"),      QStringLiteral("Количество"),
        QStringLiteral("Примечание")};
    return columns;
}

TOrderList::EOpened TOrderList::Open(const QString &path) {
    file = path;
    lines.clear();
    QFile input(ToNativePath(path));
    if (!input.exists()) {
        // The path is already kept at this point, so a later Store creates the file.
        return EOpened::Missing;
    }
    // The size is tested before opening, which keeps an oversized file from being loaded into
    // memory.
    if (input.size() <= kMaxFileSize && input.open(QIODevice::ReadOnly) && Read(input.readAll())) {
        return EOpened::Read;
    }
    // Closed before the rename below, which Windows would refuse while the file is held open.
    input.close();
    // Read appends as it goes: a fault in the fiftieth line leaves forty-nine behind, and they
    // must not pass for the order.
    lines.clear();
    const QString aside = ToNativePath(path) + QStringLiteral(".bak");
    // QFile::rename does not overwrite an existing file, so the older copy has to go first.
    QFile::remove(aside);
    QFile::rename(ToNativePath(path), aside);
    return EOpened::Damaged;
}

bool TOrderList::Read(const QByteArray &bytes) {
    QList<QByteArray> rows = bytes.split('\n');
    if (rows.isEmpty() || rows.takeFirst().trimmed() != kFileHeader) {
        return false;
    }
    for (QByteArray row : rows) {
        if (row.endsWith('\r')) {
            row.chop(1);
        }
        // The line feed that ends the last row leaves an empty piece after the split; it is no
        // damage.
        if (row.isEmpty()) {
            continue;
        }
        // Split before unescaping: a tab inside a field is still a backslash and a "t" here, so
        // real tabs are separators only.
        const QStringList fields = QString::fromUtf8(row).split(u'\t');
        bool modelRead = false;
        bool quantityRead = false;
        ROrderLine line;
        if (fields.size() != kFieldCount || lines.size() >= kMaxLines) {
            return false;
        }
        line.Number = UnescapeField(fields.at(0));
        line.Name = UnescapeField(fields.at(1));
        line.Model = fields.at(2).toInt(&modelRead);
        line.ModelName = UnescapeField(fields.at(3));
        line.Assembly = UnescapeField(fields.at(4));
        line.Label = UnescapeField(fields.at(5));
        line.Quantity = fields.at(6).toInt(&quantityRead);
        line.Note = UnescapeField(fields.at(7));
        // A failed toInt also gives 0, hence the separate flags. A quantity out of range condemns
        // the file instead of being clamped as in the editing methods.
        if (!modelRead || !quantityRead || line.Quantity < 1 || line.Quantity > kMaxQuantity) {
            return false;
        }
        lines.append(line);
    }
    return true;
}

int TOrderList::Add(const ROrderLine &line) {
    const auto held = std::find_if(lines.begin(), lines.end(),
                                   [&line](const ROrderLine &at) { return SamePlace(at, line); });
    if (held != lines.end()) {
        // The sum is capped: 9990 held and 20 added give 9999, and the excess is lost.
        held->Quantity = std::clamp(held->Quantity + line.Quantity, 1, kMaxQuantity);
        return static_cast<int>(held - lines.begin());
    }
    // Tested after the search, so a full list still takes more of a part it already holds.
    if (lines.size() >= kMaxLines) {
        return -1;
    }
    lines.append(line);
    lines.last().Quantity = std::clamp(line.Quantity, 1, kMaxQuantity);
    return static_cast<int>(lines.size() - 1);
}

void TOrderList::SetQuantity(int index, int quantity) {
    if (index >= 0 && index < lines.size()) {
        lines[index].Quantity = std::clamp(quantity, 1, kMaxQuantity);
    }
}

void TOrderList::SetNote(int index, const QString &note) {
    if (index >= 0 && index < lines.size()) {
        lines[index].Note = note;
    }
}

void TOrderList::Remove(int index) {
    if (index >= 0 && index < lines.size()) {
        lines.removeAt(index);
    }
}

void TOrderList::Clear() {
    lines.clear();
}

bool TOrderList::Store() const {
    // A list without a path lives in memory only, which counts as success.
    if (file.isEmpty()) {
        return true;
    }
    QByteArray bytes = kFileHeader + '\n';
    for (const ROrderLine &line : lines) {
        QStringList fields = LineFields(line);
        std::transform(fields.begin(), fields.end(), fields.begin(), EscapeField);
        bytes += fields.join(u'\t').toUtf8() + '\n';
    }
    QSaveFile output(ToNativePath(file));
    // The old file is replaced only by commit. After a short write commit is not reached, and the
    // file on disk stays as it was.
    return output.open(QIODevice::WriteOnly) && output.write(bytes) == bytes.size() &&
           output.commit();
}

QByteArray TOrderList::Csv() const {
    QStringList rows{QStringList(Columns()).join(u';')};
    for (const ROrderLine &line : lines) {
        QStringList fields = ShownFields(line);
        std::transform(fields.begin(), fields.end(), fields.begin(), CsvField);
        rows.append(fields.join(u';'));
    }
    // The last row gets its line end here, since join puts one only between rows.
    return kBom + (rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QString TOrderList::Html(const QDate &day) const {
    TGridHtml table;
    table.TableHeight = -1; // the table as tall as its rows
    table.OddColour = QStringLiteral("#E8EDF3");
    // One row more than the lines: row 0 takes the captions, and line i goes to row i + 1.
    table.SetSize(static_cast<int>(lines.size()) + 1, static_cast<int>(Columns().size()));
    const auto fill = [&table](int row, const QStringList &cells) {
        for (qsizetype col = 0; col < cells.size(); ++col) {
            table.Row(row)[col] = cells.at(col).toHtmlEscaped();
        }
    };
    fill(0, QStringList(Columns()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        fill(static_cast<int>(i) + 1, ShownFields(lines.at(i)));
    }
    return QStringLiteral("<html><body><h2>Заказ</h2><p>%1</p>")
               .arg(day.toString(QStringLiteral("dd.MM.yyyy"))) +
           table.GetHtmlText() + QStringLiteral("</body></html>");
}

QString TOrderList::Tsv() const {
    QStringList rows{QStringList(Columns()).join(u'\t')};
    for (const ROrderLine &line : lines) {
        QStringList fields = ShownFields(line);
        // Tabs and line feeds become blanks, as either would shift the pasted cells. Unlike the
        // file's escapes, this cannot be undone.
        std::transform(fields.begin(), fields.end(), fields.begin(), [](const QString &field) {
            return QString(field).replace(u'\t', u' ').replace(u'\n', u' ');
        });
        rows.append(fields.join(u'\t'));
    }
    return rows.join(u'\n') + u'\n';
}
