#pragma once

// The loaded model's assemblies, parts and pictures, read through the
// engine's table into the records the catalogue page shows. Texts come out of
// code page 1251. With no catalogue open every reader finds nothing.

#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Whether a catalogue is open for the readers.
bool CatalogueOpen();

// Loads the model; false when it does not load (or no catalogue is open).
bool LoadModel(int32_t model);

// One assembly as the tree shows it.
struct RAssemblyItem {
    int32_t Id = 0;
    QString Caption; // the assembly's name
    bool HasChildren = false;
};

// The assemblies below the parent (0: the model's top level), in tree order.
QList<RAssemblyItem> ReadChildAssemblies(int32_t parent);
// The assembly's name as the tree shows it; empty for an id that names none.
QString ReadAssemblyCaption(int32_t id);

// What an assembly shows: its picture and parts-list numbers (0: none).
struct RAssemblyContent {
    int32_t Picture = 0;
    int32_t PartsList = 0;
};
RAssemblyContent ReadAssemblyContent(int32_t id);

// One row of the parts list.
struct RPartRow {
    int32_t Part = 0;     // the part number n
    QString Label;        // position label
    bool HasInfo = false; // the part number has info records
    QString Number;       // part number
    int32_t NumberId = 0; // its id in the catalogue's number pool
    QString Name;         // the text before its first tab
    QString Remark;       // see SplitPartText
};

// The name is the text before its first tab (empty without one). The remark
// is what is left after removing everything up to and including the first
// tab, then everything up to and including the first line feed.
void SplitPartText(const QString &text, QString &name, QString &remark);

// Makes the list the engine's current parts list and returns its part
// numbers in order. The list ends before the first part whose record cannot
// be read, so a damaged index cannot run it past the parts file.
QList<int32_t> SelectPartsList(int32_t list);
// A part's record: text, number, spare, label.
using TPartValues = std::array<int32_t, 4>;
// The row of a part; none when its record cannot be read.
std::optional<RPartRow> ReadPartRow(int32_t part);
// The row of a part whose record was read already.
RPartRow PartRowOf(int32_t part, const TPartValues &values);
// Its part, number, name and remark only, without the label and the info
// look-up: what a search lists.
RPartRow FoundPartRowOf(int32_t part, const TPartValues &values);

// Longest label a mark shows.
inline constexpr int kMaxLabelLength = 10;

// One callout record of a picture.
struct RCallout {
    int Index = 0; // position among the picture's records, from 0
    int32_t X = 0;
    int32_t Y = 0;
    QString Label; // at most kMaxLabelLength characters
};

struct RPictureContent {
    QImage Image;             // null when the bytes did not decode
    QString Failure;          // why Image is null; empty when it is not
    QList<RCallout> Callouts; // file order; empty unless marks were wanted
};

// The picture decoded as PNG and, when marks are wanted, its callout
// records. None when the picture cannot be read: a number outside the
// picture file, a block the file does not hold or a short read. Bytes that
// do not decode, or would decode past kMaxDecodedPictureBytes, give a null
// image with the reason, and the callouts still. Buffers are sized from the
// picture's own entry and never beyond the size of the picture file.
std::optional<RPictureContent> ReadPicture(int32_t picture, bool marksWanted);

// The callouts that get a mark: the first of each label at each position.
QList<RCallout> DistinctCallouts(const QList<RCallout> &callouts);

// Called between two steps of a long read, so that a window can let its
// events run; may be empty.
using TProgress = std::function<void()>;

// How many part numbers, over all models, begin with the prefix.
int32_t CountNumbersWithPrefix(const QString &prefix);
// The ids of the distinct part numbers that begin with the prefix, in the
// engine's ascending byte order.
QList<int32_t> ReadNumbersWithPrefix(const QString &prefix, const TProgress &progress);
// The ids of the part texts that hold the piece; none when the engine
// cannot search (or no catalogue is open).
std::optional<QList<int32_t>> ReadTextsContaining(const QString &piece, const TProgress &progress);

// Reads every part record of the loaded model, in file order, and hands
// each readable one to take with its part; the progress runs between steps.
void ReadPartRecords(const TProgress &progress,
                     const std::function<void(int32_t part, const TPartValues &values)> &take);

// The part record's value a search matches.
enum class EPartValue { Text = 0, Number = 1 };
// The parts whose value is one of the wanted ids, in the order of the ids
// and, for one id, in record order. `records`, when given, receives the
// record of each of them, in the same order.
QList<int32_t> PartsWithValues(EPartValue value, const QList<int32_t> &wanted,
                               const TProgress &progress, QList<TPartValues> *records = nullptr);

// The assembly whose parts list holds the part; 0 for none.
int32_t ReadPartAssembly(int32_t part);
// The assembly's parent; 0 at the top level.
int32_t ReadAssemblyParent(int32_t id);
