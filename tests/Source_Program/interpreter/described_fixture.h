#pragma once

// Described windows built from small descriptions: each test writes its
// descriptions into a temporary "interface.dat" (texts are given as UTF-8 and
// stored in code page 1251) and loads them into windows offscreen.

#include "skUseStract.h"
#include "uFORM.h"

#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

// Readable failures for the Qt values the tests compare.
inline void PrintTo(const QRect &r, std::ostream *os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
inline void PrintTo(const QSize &s, std::ostream *os) {
    *os << "QSize(" << s.width() << ", " << s.height() << ")";
}
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os) {
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

class DescribedWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds an archive member (written when the next window loads).
    void AddMember(const QString &name, const QString &text);
    // Adds a file of tests/Source_Program/interpreter/fixtures as a member.
    void AddFixture(const QString &fileName);
    // Writes a loose file beside the archive.
    void WriteLooseFile(const QString &name, const QByteArray &bytes) const;

    // A new window with an interpreter for the description, not loaded yet.
    TSkStract &Make(const QString &description);
    // A new window with one description loaded and activated.
    TSkStract &Load(const QString &description);
    // One more description loaded into the same window (not activated).
    TSkStract &LoadMore(const QString &description);
    void WriteArchive();

    QTemporaryDir Dir;
    QStringList Messages; // every message box shown, in order
    std::unique_ptr<TfrmFORM> Window;
    std::vector<std::unique_ptr<TSkStract>> Stracts; // destroyed before the window
    std::map<QString, QByteArray> Members;
};
