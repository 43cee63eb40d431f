#pragma once

// A catalogue held in memory behind an operations table of the engine's
// kind, for tests of the program's readers without data files. One fake is
// installed at a time (the table's functions take no context).

#include <kolvex.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct TFakePart {
    QString Text;
    QString Number;
    QString Label;
    bool HasInfo = false;
};

struct TFakeCallout {
    int32_t X = 0;
    int32_t Y = 0;
    QByteArray Label; // the 12-byte field's bytes, at most 12
};

struct TFakePicture {
    QByteArray Image; // PNG bytes
    std::vector<TFakeCallout> Callouts;
    std::optional<int32_t> Count;  // the count the entry tells; none: the callouts' number
    std::optional<int32_t> Length; // the length the entry tells; none: the image's
    bool DataFails = false;
    bool CalloutsFail = false;
};

class TFakeBase final {
public:
    // Installs the fake as the program's table.
    TFakeBase();
    ~TFakeBase();
    TFakeBase(const TFakeBase &) = delete;
    TFakeBase &operator=(const TFakeBase &) = delete;

    // An assembly below the parent (0: top level), after its earlier siblings.
    void AddAssembly(int32_t id, int32_t parent, const QString &name, int32_t picture = 0,
                     int32_t list = 0);
    std::map<int32_t, std::vector<TFakePart>> Lists;
    // Parts a list claims beyond its records: the index entry's count is too large.
    std::map<int32_t, int32_t> ExtraCount;
    std::map<int32_t, TFakePicture> Pictures;
    int32_t LoadedModel = -1;
    bool SubstringFails = false; // the engine cannot search texts

    base_ops *Table() { return &table; }
    static TFakeBase &Current();

    // A PNG picture of the size.
    static QByteArray Png(int width, int height);

    struct RAssembly {
        int32_t Id;
        int32_t Parent;
        QString Name;
        int32_t Picture;
        int32_t List;
    };
    std::vector<RAssembly> Assemblies;
    // The model tree: ids, parents (0: top level) and the node's values.
    struct RModelNode {
        int32_t Id;
        int32_t Parent;
        QString Name;
        int32_t Model; // 0: a group
        int32_t YearFrom;
        int32_t YearTo;
    };
    std::vector<RModelNode> Models;
    std::deque<std::string> Strings; // id = index + 1; addresses stay valid
    int32_t SelectedList = 0;

    int32_t Intern(const QString &text);

private:
    base_ops table{};
};
