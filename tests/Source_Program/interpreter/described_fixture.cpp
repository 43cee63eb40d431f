/*
 * Puts test descriptions into a temporary archive and opens interpreters on them. AddMember and
 * AddFixture merely collect bytes under lower-case names, where a later member replaces an earlier
 * one of the same name; Make writes the collection out, opens the archive and builds a new window
 * with one interpreter. Load goes on to load and activate it. LoadMore adds an interpreter to the
 * present window without writing the archive again, so its description must be added before Make
 * or Load runs.
 */
#include "described_fixture.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "gPackWriter.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QDir>
#include <QFile>

void DescribedWindowTest::SetUp() {
    ASSERT_TRUE(Dir.isValid());
    qputenv("ORVELO_CONFIG_DIR", Dir.filePath(QStringLiteral("config")).toLocal8Bit());
    SetMessageHook([this](const QString &text, TMessageKind) { Messages.append(text); });
}

void DescribedWindowTest::TearDown() {
    // The interpreters were built on a pointer to the window, so they go before it. The hook is
    // cleared last because it holds a pointer to this fixture.
    Stracts.clear();
    Window.reset();
    CloseArchive();
    SetMessageHook({});
}

void DescribedWindowTest::AddMember(const QString &name, const QString &text) {
    Members[name.toLower()] = ToCp1251(text);
}

void DescribedWindowTest::AddFixture(const QString &fileName) {
    QFile file(QStringLiteral(FIXTURE_DIR "/") + fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    Members[fileName.toLower()] = file.readAll();
}

void DescribedWindowTest::WriteLooseFile(const QString &name, const QByteArray &bytes) const {
    QFile file(Dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void DescribedWindowTest::WriteArchive() {
    QList<RPackMember> members;
    for (const auto &[name, data] : Members) {
        members.append({name, data, false});
    }
    const QString path = Dir.filePath(QStringLiteral("interface.dat"));
    QString error;
    // The "::" selects the free function; without it the name would mean this method.
    ASSERT_TRUE(::WriteArchive(path, members, &error)) << error.toStdString();
    ASSERT_TRUE(OpenArchive(FromNativePath(path)));
}

TSkStract &DescribedWindowTest::Make(const QString &description) {
    WriteArchive();
    Stracts.clear();
    Window = std::make_unique<TfrmFORM>(nullptr);
    Stracts.push_back(std::make_unique<TSkStract>(Window.get(), description));
    return *Stracts.back();
}

TSkStract &DescribedWindowTest::Load(const QString &description) {
    TSkStract &stract = Make(description);
    stract.LoadStruct();
    stract.Activate();
    return stract;
}

TSkStract &DescribedWindowTest::LoadMore(const QString &description) {
    Stracts.push_back(std::make_unique<TSkStract>(Window.get(), description));
    Stracts.back()->LoadStruct();
    return *Stracts.back();
}
