#pragma once

// Temporary archives and loose files for the archive and settings tests.

#include "gPackWriter.h"
#include "uHooks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Collects every message shown while it lives.
class TMessageCatcher final {
public:
    TMessageCatcher();
    ~TMessageCatcher();
    TMessageCatcher(const TMessageCatcher &) = delete;
    TMessageCatcher &operator=(const TMessageCatcher &) = delete;

    QStringList Messages;
};

// A temporary folder; the archive is closed after each test.
class ArchiveTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Native path of a file in the temporary folder.
    QString Native(const QString &relative) const;
    // Program path ("\" separators) of a file in the temporary folder.
    QString ProgramPath(const QString &relative) const;
    // Writes a file, creating its folders; relative uses "/".
    void WriteFile(const QString &relative, const QByteArray &bytes) const;
    // Writes an archive of the members and returns its native path.
    QString WritePack(const QList<RPackMember> &members,
                      const QString &name = QStringLiteral("interface.dat")) const;

    QTemporaryDir Dir;
    TMessageCatcher Catcher;
};

// Raw archive bytes: header with the table offset, then body, then table.
QByteArray RawArchive(std::uint64_t tableOffset, const QByteArray &bodyAndTable);
// One raw member-table entry.
QByteArray RawEntry(const QByteArray &name, std::int32_t size, std::int32_t offset,
                    std::uint8_t scrambled);
