/*
 * Reads files by name from one archive shared by the whole process, or from the disk when the
 * archive does not have them. OpenArchive loads the member table into the object DatPack returns
 * and keeps the file open; ReadMember looks a name up there and ExtractMember copies and
 * unscrambles the bytes. TPack wraps this in a memory buffer, from which the list, text and
 * picture loaders take their data. CloseArchive resets the shared state, and a null Members then
 * means that no archive is open.
 */
#include "gPack.h"

#include "cp1251codec.h"
#include "gPackUtils.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QtEndian>

namespace {

using TData = TDatPack::TData;

// Reads one table entry at pos; false when the table ends inside it.
bool ReadMemberEntry(const QByteArray &table, qsizetype &pos, TData &member) {
    // An entry is a length byte, the name, then 9 bytes: size (4), offset (4) and the scramble
    // flag (1). A name of 5 bytes thus makes an entry of 1 + 5 + 9 = 15 bytes.
    const auto need = [&](qsizetype n) { return table.size() - pos >= n; };
    if (!need(1)) {
        return false;
    }
    // The cast matters where char is signed: a length above 127 would otherwise come out negative.
    const qsizetype nameLength = std::uint8_t(table[pos++]);
    if (!need(nameLength + 9)) {
        return false;
    }
    const char *p = table.constData() + pos;
    member.MemberName = FromCp1251(QByteArray(p, nameLength));
    member.MemberSize = qFromLittleEndian<std::int32_t>(p + nameLength);
    member.MemberOffset = qFromLittleEndian<std::int32_t>(p + nameLength + 4);
    member.Scrambled = std::uint8_t(p[nameLength + 8]);
    pos += nameLength + 9;
    return true;
}

// Reads the header and the member table of the opened archive file. An empty
// file is an archive without members. The table runs from TableOffset to the
// end of the file and holds at least one entry.
bool ReadArchiveHeader(TDatPack &pack) {
    QFile &file = *pack.ArchiveStream;
    const qint64 size = file.size();
    if (size == 0) {
        return true;
    }
    const QByteArray header = file.read(kArchiveHeaderSize);
    // The signature is tested before the length, so a file too short to hold it gets the message,
    // while one cut off after it fails silently.
    if (!header.startsWith(QByteArray(kArchiveSignature, sizeof kArchiveSignature))) {
        ShowMessage(QStringLiteral("Неверная сигнатура архива"));
        return false;
    }
    if (header.size() < kArchiveHeaderSize) {
        return false;
    }
    pack.TableOffset = qFromLittleEndian<std::uint64_t>(header.constData() + 7);
    // Positions are signed 32-bit values: only the low 32 bits count, and a
    // negative one cannot be sought.
    const std::int32_t tableOffset = std::int32_t(std::uint32_t(pack.TableOffset));
    if (tableOffset < 0 || tableOffset >= size || !file.seek(tableOffset)) {
        return false;
    }
    const QByteArray table = file.read(size - tableOffset);
    qsizetype pos = 0;
    do {
        TData member;
        if (!ReadMemberEntry(table, pos, member)) {
            // One incomplete entry rejects the whole archive; OpenArchive then closes it, which
            // drops the entries already read.
            return false;
        }
        pack.Members->append(member);
    } while (pos < table.size());
    return true;
}

bool ReadDiskFile(QBuffer &target, const QString &name) {
    const QString native = FindDiskFile(name);
    if (native.isEmpty()) {
        return false;
    }
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    SetStreamBytes(target, file.readAll());
    return true;
}

} // namespace

// XOR with the same key undoes itself, so one function serves both directions.
QByteArray XorScramble(QByteArray bytes) {
    for (char &b : bytes) {
        b = char(std::uint8_t(b) ^ kScrambleKey);
    }
    return bytes;
}

TDatPack &DatPack() {
    static TDatPack pack;
    return pack;
}

// An index outside the table, or no open archive, leaves the target as it was.
void ExtractMember(QBuffer &target, int index) {
    TDatPack &pack = DatPack();
    if (index < 0 || !pack.Members || index >= pack.Members->size()) {
        return;
    }
    const TData &member = pack.Members->at(index);
    QFile &archive = *pack.ArchiveStream;
    const bool inside = member.MemberOffset >= 0 && archive.seek(member.MemberOffset);
    const std::int64_t count = inside ? member.MemberSize : 0;
    CopyStreamBytes(archive, target, count);
    // Only the value 1 means scrambled; any other is copied as stored. The whole buffer is
    // converted, so the target should hold nothing but this member.
    if (member.Scrambled == 1) {
        SetStreamBytes(target, XorScramble(target.data()));
    }
}

bool OpenArchive(const QString &fileName) {
    TDatPack &pack = DatPack();
    pack.ArchiveFolder = GetExeFolder();
    const QString native = FindDiskFile(fileName);
    if (native.isEmpty()) {
        return false;
    }
    // Also an archive open under the same name is read afresh.
    CloseArchive();
    pack.ArchiveName = fileName;
    const QString folder = ExtractFilePath(FromNativePath(fileName));
    if (!folder.isEmpty()) {
        pack.ArchiveFolder = folder;
    }
    pack.Members = std::make_unique<QList<TData>>();
    pack.ArchiveStream = std::make_unique<QFile>(native);
    // A failure from here on goes through CloseArchive, so no half-read table stays behind and
    // FindMember gives -1.
    if (!pack.ArchiveStream->open(QIODevice::ReadOnly) || !ReadArchiveHeader(pack)) {
        CloseArchive();
        return false;
    }
    return true;
}

// ArchiveFolder is kept, so ReadMember can still look for disk files relative to it.
void CloseArchive() {
    TDatPack &pack = DatPack();
    pack.Members.reset();
    pack.ArchiveStream.reset();
    pack.ArchiveName.clear();
    pack.TableOffset = 0;
}

// Only the sought name is lowered, so a member is found only if the table holds its name in lower
// case. Searching from the end makes the last of several equal names win.
int FindMember(const QString &name) {
    const TDatPack &pack = DatPack();
    if (!pack.Members) {
        return -1;
    }
    const QString lowered = Cp1251Lower(name);
    for (qsizetype i = pack.Members->size() - 1; i >= 0; --i) {
        if (pack.Members->at(i).MemberName == lowered) {
            return int(i);
        }
    }
    return -1;
}

// The archive goes first, so a member hides a disk file of the same name. On the disk the name is
// tried as given, then relative to the archive's folder. An empty name is ignored without a
// message; a file found nowhere is reported and leaves the target unchanged.
void ReadMember(QBuffer &target, const QString &name) {
    if (name.isEmpty()) {
        return;
    }
    const TDatPack &pack = DatPack();
    const QString relative = Cp1251Lower(StripFolderPrefix(name, pack.ArchiveFolder));
    const int index = FindMember(relative);
    if (index >= 0) {
        ExtractMember(target, index);
        return;
    }
    const QString diskName =
        FileExists(name) ? name : ExpandRelativePath(relative, pack.ArchiveFolder);
    if (!ReadDiskFile(target, diskName)) {
        ShowMessage(QStringLiteral("Не найден файл \r\n") + name);
    }
}

// The buffer is opened before it is filled. A missing file does not throw here: the pack just
// stays empty after the message.
TPack::TPack(const QString &name) {
    open(QIODevice::ReadWrite);
    ReadMember(*this, name);
}

std::unique_ptr<TPack> OpenMember(const QString &name) {
    return std::make_unique<TPack>(name);
}

QStringList LoadArchiveList(const QString &name) {
    return SplitLines(FromCp1251(OpenMember(name)->data()));
}

// Every line gets a CR LF, the last one included, so the text has uniform line ends whatever the
// file used.
QString LoadArchiveText(const QString &name) {
    QString text;
    for (const QString &line : LoadArchiveList(name)) {
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

EPictureError::EPictureError(const QString &message) : std::runtime_error(message.toStdString()) {}

// The format follows from the extension alone: ".bmp" in any case is read as a bitmap, everything
// else as JPEG. An empty bitmap file gives a null image, whereas empty JPEG data fails to load and
// throws.
QImage LoadArchivePicture(const QString &name) {
    const QString fileName = ExtractFileName(name);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const bool bitmap = dot >= 0 && fileName.mid(dot).toLower() == u".bmp";
    const QByteArray bytes = OpenMember(name)->data();
    if (bitmap && bytes.isEmpty()) {
        return QImage();
    }
    QImage image;
    if (!image.loadFromData(bytes, bitmap ? "BMP" : "JPEG")) {
        throw EPictureError(
            QStringLiteral("%1: not a valid %2 image")
                .arg(name, bitmap ? QStringLiteral("bitmap") : QStringLiteral("JPEG")));
    }
    return image;
}
