#pragma once

// The resource archive "interface.dat" and the disk files that stand in for its
// members. The file format is told in docs/archive-format.md:
//
//   Offset       Size  Field
//   0            3     signature "BMA"
//   3            4     header word, not interpreted
//   7            8     TableOffset, little-endian; low 32 bits used, signed
//   15           ...   member data
//   TableOffset  ...   member table up to the end of the file, entries of
//                      1 name length n, n name bytes (code page 1251, lower
//                      case, "\" between folders), 4 size, 4 offset
//                      (absolute), 1 scrambled flag (1 = XOR kScrambleKey)
//
// There is one archive per process, opened at start and closed at the end; all
// functions work on it and come from the user-interface thread only.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <stdexcept>

inline constexpr char kArchiveSignature[3] = {'B', 'M', 'A'};
inline constexpr int kArchiveHeaderSize = 15;
// XOR key of every scrambled member byte.
inline constexpr std::uint8_t kScrambleKey = 0x5C;
inline constexpr int kMaxMemberNameLength = 255;

// Every byte XOR kScrambleKey: scrambles clear bytes and clears scrambled ones.
QByteArray XorScramble(QByteArray bytes);

// The open archive.
struct TDatPack {
    // One member-table entry.
    struct TData {
        QString MemberName;            // as stored, decoded from code page 1251
        std::int32_t MemberOffset = 0; // absolute offset of the data in the file
        std::int32_t MemberSize = 0;   // number of data bytes
        std::uint8_t Scrambled = 0;    // 1: bytes are XOR kScrambleKey
    };

    std::uint64_t TableOffset = 0;         // from the header of the open archive
    std::unique_ptr<QFile> ArchiveStream;  // null while closed
    std::unique_ptr<QList<TData>> Members; // table order; null while closed
    QString ArchiveName;                   // as passed to OpenArchive; empty while closed
    QString ArchiveFolder;                 // with trailing "\"; empty before the first open,
                                           // kept after closing
};

// The process-wide archive state.
TDatPack &DatPack();

// Opens the archive and reads its member table; any archive open before is
// closed first. False when the file is missing (silently), its signature is
// wrong (after the message "Неверная сигнатура архива") or its table cannot be
// read; the archive is then closed. ArchiveFolder is set in every case.
bool OpenArchive(const QString &fileName);
// Frees the member table and closes the file; harmless when nothing is open.
void CloseArchive();

// Index of the member called name (code page 1251 lower-cased, then compared
// byte for byte; the last of equal names wins); -1 when absent or closed.
int FindMember(const QString &name);

// Replaces the target's content with the bytes of member index, clear and at
// position 0. A member whose data runs past the end of the archive gives the
// bytes that lie in the file (none when it starts outside). An index outside
// the table does nothing.
void ExtractMember(QBuffer &target, int index);

// Replaces the target's content with the resource's bytes, position 0: the
// member of that name, else the disk file of that name (as requested, then
// lower-cased under the archive folder). When neither exists, shows
// "Не найден файл " CR LF name and leaves the target as it was.
void ReadMember(QBuffer &target, const QString &name);

// An in-memory copy of one resource, opened for reading and writing at
// position 0; empty when the resource was not found. Nothing is cached: every
// TPack reads the resource afresh.
class TPack final : public QBuffer {
public:
    explicit TPack(const QString &name);
};

// Same as constructing a TPack.
std::unique_ptr<TPack> OpenMember(const QString &name);

// The resource's lines (CR, LF or CR LF end a line), decoded from code page 1251.
QStringList LoadArchiveList(const QString &name);
// The resource's lines, each followed by CR LF.
QString LoadArchiveText(const QString &name);

// A picture that could not be decoded.
class EPictureError : public std::runtime_error {
public:
    explicit EPictureError(const QString &message);
};

// The resource decoded as a picture: a Windows bitmap for the extension ".bmp"
// (any case; no bytes give a null 0 x 0 picture), JPEG for every other name.
// Throws EPictureError when the bytes do not decode.
QImage LoadArchivePicture(const QString &name);
