/*
 * Supplies the archive tests with a temporary folder, a message catcher and two ways to make
 * archives. WritePack uses the real writer, while RawArchive and RawEntry lay out bytes by hand
 * and check nothing, so damaged archives can be made as well.
 */
#include "archive_fixture.h"

#include "gPack.h"
#include "platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

TMessageCatcher::TMessageCatcher() {
    SetMessageHook([this](const QString &text, TMessageKind) { Messages.append(text); });
}

TMessageCatcher::~TMessageCatcher() {
    // The hook refers to this object, so it must not outlive it.
    SetMessageHook({});
}

void ArchiveTest::TearDown() {
    CloseArchive();
}

QString ArchiveTest::Native(const QString &relative) const {
    return Dir.filePath(relative);
}

QString ArchiveTest::ProgramPath(const QString &relative) const {
    return FromNativePath(Native(relative));
}

void ArchiveTest::WriteFile(const QString &relative, const QByteArray &bytes) const {
    const QString path = Native(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString ArchiveTest::WritePack(const QList<RPackMember> &members, const QString &name) const {
    QString error;
    EXPECT_TRUE(WriteArchive(Native(name), members, &error)) << error.toStdString();
    return Native(name);
}

QByteArray RawArchive(std::uint64_t tableOffset, const QByteArray &bodyAndTable) {
    // The length is given because of the zero bytes. Seven bytes and the eight of the offset make
    // a header of 15, so a body of 4 bytes puts the table at 19.
    QByteArray bytes("BMA\0\0\0\0", 7);
    char offset[8];
    qToLittleEndian(tableOffset, offset);
    bytes.append(offset, 8);
    return bytes + bodyAndTable;
}

QByteArray RawEntry(const QByteArray &name, std::int32_t size, std::int32_t offset,
                    std::uint8_t scrambled) {
    // The name's length is a single byte, so a name may have at most 255 bytes. An entry named "a"
    // takes 1 + 1 + 4 + 4 + 1 = 11 bytes.
    QByteArray entry(1, char(name.size()));
    entry.append(name);
    char number[4];
    qToLittleEndian(size, number);
    entry.append(number, 4);
    qToLittleEndian(offset, number);
    entry.append(number, 4);
    entry.append(char(scrambled));
    return entry;
}
