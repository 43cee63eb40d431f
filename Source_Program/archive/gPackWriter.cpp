/*
 * Builds the member table in memory first, which fixes the offset of every member and finds
 * unstorable names before the disk is touched. The header, the member data and the table then go
 * to a QSaveFile in that order, with data in the same sequence the offsets were counted in.
 */
#include "gPackWriter.h"

#include "cp1251codec.h"
#include "gPack.h"

#include <QSaveFile>
#include <QtEndian>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kEntryFixedSize = 1 + 4 + 4 + 1;

template <typename T> void AppendLittleEndian(QByteArray &out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

bool Fail(QString *error, const QString &message) {
    if (error) {
        *error = message;
    }
    return false;
}

} // namespace

bool WriteArchive(const QString &fileName, const QList<RPackMember> &members, QString *error) {
    // The member table, and the offset of every member's data on the way.
    QByteArray table;
    // Data starts right behind the header. Members of 10 and 20 bytes get offsets 15 and 25, and
    // the final value 45 becomes TableOffset.
    std::int64_t offset = kArchiveHeaderSize;
    for (const RPackMember &member : members) {
        bool ok = false;
        const QByteArray name = ToCp1251(member.Name, &ok);
        if (!ok) {
            return Fail(error, QStringLiteral("not a code page 1251 name: %1").arg(member.Name));
        }
        if (name.size() > kMaxMemberNameLength) {
            return Fail(error, QStringLiteral("name longer than %1 bytes: %2")
                                   .arg(kMaxMemberNameLength)
                                   .arg(member.Name));
        }
        table.append(char(name.size()));
        table.append(name);
        AppendLittleEndian(table, std::int32_t(member.Data.size()));
        AppendLittleEndian(table, std::int32_t(offset));
        table.append(char(member.Scramble ? 1 : 0));
        offset += member.Data.size();
        // A size too large for the 32-bit casts above also ends here, so a truncated entry never
        // reaches the file.
        if (offset + table.size() + kEntryFixedSize > std::numeric_limits<std::int32_t>::max()) {
            return Fail(error, QStringLiteral("the archive would reach 2 GiB"));
        }
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return Fail(error, file.errorString());
    }
    // No members: an empty file, which opens as an archive without members (a
    // header with an empty table would not open).
    if (!members.isEmpty()) {
        QByteArray header(kArchiveSignature, sizeof kArchiveSignature);
        AppendLittleEndian(header, std::uint32_t(0));
        AppendLittleEndian(header, std::uint64_t(offset));
        file.write(header);
        for (const RPackMember &member : members) {
            file.write(member.Scramble ? XorScramble(member.Data) : member.Data);
        }
        file.write(table);
    }
    // The results of the writes are not tested one by one: QSaveFile remembers a failed write, and
    // commit then returns false and leaves an existing target file untouched.
    if (!file.commit()) {
        return Fail(error, file.errorString());
    }
    return true;
}
