/*
 * Carries out the archive commands: packing a folder, listing, extracting, printing one member and
 * checking an archive. Packing gathers the names and bytes of the files in memory and hands them
 * to WriteArchive in one go. The reading commands work through the archive reader's shared state:
 * OpenArchive fills the table behind DatPack(), members are looked up and read from it, and
 * CloseArchive ends it, so the table must not be used after that call. What the reader would tell
 * a user is caught by TMessages, which has to exist before OpenArchive is called.
 */
#include "archiveTool.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "gPackWriter.h"
#include "platform.h"
#include "uHooks.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <algorithm>

namespace {

// Collects the messages that the archive reader would show the user.
class TMessages final {
public:
    // The hook holds this object's address, so the object must stay where it is. The destructor
    // sets an empty hook, not the one that was there before, so two of these must not live at the
    // same time.
    TMessages() {
        SetMessageHook([this](const QString &text, TMessageKind) { Texts.append(text); });
    }
    ~TMessages() { SetMessageHook({}); }
    TMessages(const TMessages &) = delete;
    TMessages &operator=(const TMessages &) = delete;

    void Report(QTextStream &err) const {
        for (const QString &text : Texts) {
            err << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << '\n';
        }
    }

    QStringList Texts;
};

// Opens the archive for a command that needs its table.
bool OpenForReading(const QString &archive, QTextStream &err) {
    TMessages messages;
    if (OpenArchive(archive)) {
        return true;
    }
    messages.Report(err);
    err << archive << ": " << (FileExists(FromNativePath(archive)) ? "cannot be read" : "not found")
        << '\n';
    return false;
}

QByteArray MemberBytes(int index) {
    QBuffer buffer;
    ExtractMember(buffer, index);
    return buffer.data();
}

// A member name that stays inside the folder it is extracted to.
bool IsSafeMemberName(const QString &name) {
    // Every part between backslashes is checked. An empty name, and a leading, trailing or doubled
    // backslash, give an empty part and fail; "a\..\b" fails on its middle part, "c:\a" on the
    // colon.
    const QStringList parts = name.split(u'\\');
    return std::none_of(parts.begin(), parts.end(), [](const QString &part) {
        return part.isEmpty() || part == u"." || part == u".." || part.contains(u'/') ||
               part.contains(u':') || part.contains(QChar(0));
    });
}

// Whether the path, once its folders exist, lands inside the folder: the
// nearest part of it that exists already (a folder, a link, the file) must
// resolve to a place inside. A link in the target to elsewhere is refused.
bool LandsInside(const QString &folder, const QString &path) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    QString existing = path;
    // exists() follows links and is false for a dangling one, so isSymLink() is asked first;
    // otherwise the climb would pass over the link. A dangling link then has an empty canonical
    // path and is refused below.
    while (!QFileInfo(existing).isSymLink() && !QFileInfo::exists(existing)) {
        existing = QFileInfo(existing).path();
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    return !root.isEmpty() && !real.isEmpty() &&
           (real == root || real.startsWith(root + QDir::separator()));
}

bool WriteFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit(). After a short
    // write commit() is not reached, and a file already there keeps its content.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// "*" and "?" wildcards; on a mismatch only the last "*" is widened, which
// keeps the match linear in practice.
bool Matches(const QString &name, const QString &pattern) {
    // star is the place of the last "*" in the pattern, mark the place in the name where the text
    // after it was last tried. For "ab.gif" and "*.gif" the star first takes nothing, then "a",
    // then "ab", after which ".gif" matches to the end.
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype star = -1;
    qsizetype mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up; what is left of the pattern may only be stars, as these match empty
    // text.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

bool MatchesPattern(const QString &name, const QString &pattern) {
    // Only the pattern has its slashes turned; the name is expected with backslashes already. The
    // backslash is an ordinary character to Matches, so "*.gif" also takes "pics\a.gif".
    QString p = Cp1251Lower(pattern);
    p.replace(u'/', u'\\');
    return Matches(Cp1251Lower(name), p);
}

int PackFolder(const QString &folder, const QString &archive, const QStringList &scramble,
               QTextStream &out, QTextStream &err) {
    // Absolute, so that the member names come out the same however the
    // folder was given ("src", "./src", a full path).
    const QDir root(QFileInfo(folder).absoluteFilePath());
    if (!root.exists()) {
        err << folder << ": no such folder\n";
        return 1;
    }
    // The archive itself is left out when it is written into the folder.
    const QString self = QFileInfo(archive).absoluteFilePath();
    QStringList files;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).absoluteFilePath() != self) {
            files.append(root.relativeFilePath(path));
        }
    }
    // QDirIterator promises no order; sorting gives the same member order for the same folder.
    files.sort();

    // WriteArchive is called only after every file has been accepted and read, so a refusal in
    // this loop leaves an existing archive untouched.
    QList<RPackMember> members;
    QHash<QString, QString> byName; // member name -> file
    int scrambled = 0;
    for (const QString &file : files) {
        const QString name = Cp1251Lower(FromNativePath(file));
        if (!IsCp1251(name)) {
            err << file << ": the name has characters outside code page 1251\n";
            return 1;
        }
        // The limit counts code page bytes, so the name has to have passed the IsCp1251 test
        // first.
        if (ToCp1251(name).size() > kMaxMemberNameLength) {
            err << file << ": the name is longer than " << kMaxMemberNameLength << " bytes\n";
            return 1;
        }
        if (byName.contains(name)) {
            err << file << ": differs from " << byName[name] << " only in letter case\n";
            return 1;
        }
        byName.insert(name, file);
        QFile source(root.filePath(file));
        if (!source.open(QIODevice::ReadOnly)) {
            err << file << ": " << source.errorString() << '\n';
            return 1;
        }
        const bool scramble1 = std::any_of(scramble.begin(), scramble.end(), [&](const QString &p) {
            return MatchesPattern(name, p);
        });
        scrambled += scramble1 ? 1 : 0;
        members.append({name, source.readAll(), scramble1});
    }
    QString error;
    if (!WriteArchive(archive, members, &error)) {
        err << archive << ": " << error << '\n';
        return 1;
    }
    out << "packed " << members.size() << " members (" << scrambled << " scrambled) into "
        << archive << '\n';
    return 0;
}

int ListArchive(const QString &archive, QTextStream &out, QTextStream &err) {
    if (!OpenForReading(archive, err)) {
        return 1;
    }
    for (const TDatPack::TData &m : *DatPack().Members) {
        // A field width stays set on the stream, so it goes back to 0 before the flag and the
        // name, which would otherwise be padded too.
        out << qSetFieldWidth(10) << m.MemberSize << qSetFieldWidth(11) << m.MemberOffset
            << qSetFieldWidth(0) << (m.Scrambled == 1 ? "  scrambled  " : "  plain      ")
            << m.MemberName << '\n';
    }
    CloseArchive();
    return 0;
}

int ExtractArchive(const QString &archive, const QString &folder, const QStringList &names,
                   QTextStream &out, QTextStream &err) {
    if (!OpenForReading(archive, err)) {
        return 1;
    }
    QList<int> indexes;
    if (names.isEmpty()) {
        for (int i = 0; i < DatPack().Members->size(); ++i) {
            indexes.append(i); // a later member of the same name overwrites, as it wins in reading
        }
    }
    int failures = 0;
    for (const QString &name : names) {
        const int index = FindMember(name);
        if (index < 0) {
            err << name << ": no such member\n";
            ++failures;
        }
        // A negative index goes into the list as well and is passed over below; the other names
        // are still extracted, and the exit code is 1.
        indexes.append(index);
    }
    int written = 0;
    for (const int index : indexes) {
        if (index < 0) {
            continue;
        }
        const QString name = DatPack().Members->at(index).MemberName;
        if (!IsSafeMemberName(name)) {
            err << name << ": refused, the name would leave the folder\n";
            ++failures;
            continue;
        }
        const QString path = QDir(folder).filePath(ToNativePath(name));
        // LandsInside needs the folder to exist: without it the canonical path is empty and every
        // member would be refused.
        QDir().mkpath(folder);
        if (!LandsInside(folder, path)) {
            err << name << ": refused, a link in " << folder << " leads outside it\n";
            ++failures;
            continue;
        }
        if (!WriteFile(path, MemberBytes(index))) {
            err << path << ": cannot be written\n";
            ++failures;
            continue;
        }
        ++written;
    }
    CloseArchive();
    out << "extracted " << written << " members into " << folder << '\n';
    return failures == 0 ? 0 : 1;
}

int PrintMember(const QString &archive, const QString &name, QIODevice &out, QTextStream &err) {
    TMessages messages;
    OpenArchive(archive); // like the program: without an archive, the disk still answers
    const auto pack = OpenMember(name);
    CloseArchive();
    messages.Report(err);
    // Any message caught, whether from opening or from the lookup, counts as failure, and then
    // nothing goes to out.
    if (!messages.Texts.isEmpty()) {
        return 1;
    }
    out.write(pack->data());
    return 0;
}

int CheckArchive(const QString &archive, QTextStream &out, QTextStream &err) {
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly)) {
        err << archive << ": " << file.errorString() << '\n';
        return 1;
    }
    const qint64 size = file.size();
    if (size == 0) {
        out << archive << ": empty, an archive without members\n";
        return 0;
    }
    int problems = 0;
    const auto problem = [&](const QString &text) {
        err << archive << ": " << text << '\n';
        ++problems;
    };
    const QByteArray header = file.read(kArchiveHeaderSize);
    file.close();
    if (!header.startsWith(QByteArray(kArchiveSignature, sizeof kArchiveSignature))) {
        problem(QStringLiteral("wrong signature (not \"BMA\")"));
    }
    if (header.size() < kArchiveHeaderSize) {
        problem(QStringLiteral("shorter than the %1-byte header").arg(kArchiveHeaderSize));
    }
    // Stops here so that the offset below is read from a complete header.
    if (problems > 0) {
        return 1;
    }

    const std::uint64_t tableOffset = qFromLittleEndian<std::uint64_t>(header.constData() + 7);
    // Only the low 32 bits count, taken as signed: 0x100000040 gives 64 with a note, 0x80000000
    // gives a negative offset and is refused.
    const std::int32_t low = std::int32_t(std::uint32_t(tableOffset));
    if (tableOffset >> 32) {
        out << archive << ": note: the high 32 bits of the table offset are ignored\n";
    }
    if (low < 0 || low >= size) {
        problem(
            QStringLiteral("table offset %1 lies outside the file of %2 bytes").arg(low).arg(size));
        return 1;
    }
    TMessages messages;
    if (!OpenArchive(archive)) {
        problem(QStringLiteral("the member table from offset %1 is truncated or damaged").arg(low));
        return 1;
    }
    QSet<QString> seen;
    for (const TDatPack::TData &m : *DatPack().Members) {
        // The end is added up in 64 bits, so that two large values cannot wrap to a small sum. In
        // a file of 100 bytes, offset 90 with size 10 still fits.
        if (m.MemberOffset < 0 || m.MemberSize < 0 ||
            std::int64_t(m.MemberOffset) + m.MemberSize > size) {
            problem(QStringLiteral("member %1 (offset %2, size %3) lies outside the file")
                        .arg(m.MemberName)
                        .arg(m.MemberOffset)
                        .arg(m.MemberSize));
        }
        // Warnings go to out and leave problems alone, so an archive with only these still ends
        // with "ok" and exit code 0.
        if (m.MemberName != Cp1251Lower(m.MemberName)) {
            out << archive << ": warning: " << m.MemberName
                << " has capitals; the program never finds it\n";
        }
        if (seen.contains(m.MemberName)) {
            out << archive << ": warning: " << m.MemberName
                << " is repeated; the later entry wins\n";
        }
        seen.insert(m.MemberName);
    }
    const qsizetype count = DatPack().Members->size();
    CloseArchive();
    if (problems > 0) {
        return 1;
    }
    out << archive << ": " << count << " members, ok\n";
    return 0;
}
