/*
 * Answers the engine's table of functions from containers that a test fills in a TFakeBase. The
 * constructor fills the table with the free functions here and installs it with UseBase; as they
 * take no context, they reach the data through one shared pointer. Texts go out as ids made by
 * Intern and are turned back into bytes by Text. Selecting a list or opening a search sets up the
 * state that the following first and next calls read.
 */
#include "fake_base.h"

#include "../encoded_picture.h"

#include "cp1251codec.h"
#include "uBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Set by the constructor and nulled by the destructor; the functions below use it unchecked, so
// they may run only while a TFakeBase exists.
TFakeBase *current = nullptr;

const TFakeBase::RAssembly *FindAssembly(int32_t id) {
    for (const auto &a : current->Assemblies) {
        if (a.Id == id) {
            return &a;
        }
    }
    return nullptr;
}

// Siblings in order, for first_child and next, of either tree.
template <typename TNode>
std::vector<int32_t> ChildrenOf(const std::vector<TNode> &nodes, int32_t parent) {
    std::vector<int32_t> ids;
    for (const auto &n : nodes) {
        if (n.Parent == parent) {
            ids.push_back(n.Id);
        }
    }
    return ids;
}

// 0 stands for "no node" throughout, so no node may have the id 0.
template <typename TNode> int32_t FirstChildOf(const std::vector<TNode> &nodes, int32_t id) {
    const std::vector<int32_t> ids = ChildrenOf(nodes, id);
    return ids.empty() ? 0 : ids.front();
}

// Takes the siblings in the order they were added: among 4, 7, 9 the next of 7 is 9 and the next
// of 9 is 0. An unknown id also gives 0.
template <typename TNode> int32_t NextOf(const std::vector<TNode> &nodes, int32_t id) {
    const auto node =
        std::find_if(nodes.begin(), nodes.end(), [id](const TNode &n) { return n.Id == id; });
    if (node == nodes.end()) {
        return 0;
    }
    const std::vector<int32_t> ids = ChildrenOf(nodes, node->Parent);
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it + 1 < ids.end() ? *(it + 1) : 0;
}

std::vector<int32_t> Children(int32_t parent) {
    return ChildrenOf(current->Assemblies, parent);
}

// Ids start at 1, so 0 and ids out of range give an empty text. The pointer refers into Strings
// and is good only as long as the fake lives.
const char *Text(int32_t id) {
    if (id < 1 || id > static_cast<int32_t>(current->Strings.size())) {
        return "";
    }
    return current->Strings[static_cast<size_t>(id - 1)].c_str();
}

// Parts are numbered list * 1000 + position (from 1).
const TFakePart *FindPart(int32_t part) {
    // Part 3002 is list 3 with at = 1, its second record; 3000 gives at = -1 and is no part. A
    // list can hold at most 999 parts before its numbers run into those of the next list.
    const auto list = current->Lists.find(part / 1000);
    const int32_t at = part % 1000 - 1;
    if (list == current->Lists.end() || at < 0 || at >= static_cast<int32_t>(list->second.size())) {
        return nullptr;
    }
    return &list->second[static_cast<size_t>(at)];
}

// Adds the claimed surplus to the real records. With 2 records and a surplus of 1, PartsNext hands
// out a third part for which PartValues then returns 0.
int32_t ListCount(int32_t list) {
    const auto found = current->Lists.find(list);
    const int32_t records =
        found != current->Lists.end() ? static_cast<int32_t>(found->second.size()) : 0;
    const auto extra = current->ExtraCount.find(list);
    return records + (extra != current->ExtraCount.end() ? extra->second : 0);
}

const TFakePicture *FindPicture(int32_t p) {
    const auto found = current->Pictures.find(p);
    return found != current->Pictures.end() ? &found->second : nullptr;
}

// A count set by the test shows up in PictureInfo as it is, while PictureCallouts fails when it
// differs from the real number of callouts.
int32_t PictureCount(const TFakePicture &p) {
    return p.Count.value_or(static_cast<int32_t>(p.Callouts.size()));
}

int32_t PictureLength(const TFakePicture &p) {
    return p.Length.value_or(static_cast<int32_t>(p.Image.size()));
}

int32_t ModelLoad(int32_t model) {
    current->LoadedModel = model;
    return 1;
}

int32_t FirstChild(int32_t id) {
    return FirstChildOf(current->Assemblies, id);
}

int32_t Next(int32_t id) {
    return NextOf(current->Assemblies, id);
}

int32_t ModelFirstChild(int32_t id) {
    return FirstChildOf(current->Models, id);
}

int32_t ModelNext(int32_t id) {
    return NextOf(current->Models, id);
}

// Success is 0 and an unknown id -1, here and in Values; PartValues instead returns 1 and 0. The
// name goes out as a string id, to be read through Text.
int32_t ModelValues(int32_t id, int32_t *out) {
    for (const TFakeBase::RModelNode &n : current->Models) {
        if (n.Id == id) {
            out[0] = current->Intern(n.Name);
            out[1] = n.Model;
            out[2] = n.YearFrom;
            out[3] = n.YearTo;
            return 0;
        }
    }
    return -1;
}

int32_t Values(int32_t id, int32_t *out) {
    const TFakeBase::RAssembly *a = FindAssembly(id);
    if (a == nullptr) {
        return -1;
    }
    out[0] = current->Intern(a->Name);
    out[1] = 0;
    out[2] = a->Picture;
    out[3] = a->List;
    return 0;
}

int32_t ChildCount(int32_t id) {
    return static_cast<int32_t>(Children(id).size());
}

// Accepts a list that does not exist; PartsFirst then returns 0 unless ExtraCount names that list.
int32_t PartsSelect(int32_t list) {
    current->SelectedList = list;
    return 1;
}

int32_t PartsFirst() {
    return ListCount(current->SelectedList) > 0 ? current->SelectedList * 1000 + 1 : 0;
}

// Only the position comes from the part; the count is that of the selected list. With list 5
// selected and a count of 3, 5002 leads to 5003, and 5003 to 0 because 3 < 3 fails.
int32_t PartsNext(int32_t part) {
    return part % 1000 < ListCount(current->SelectedList) ? part + 1 : 0;
}

int32_t PartValues(int32_t part, int32_t *out) {
    const TFakePart *p = FindPart(part);
    if (p == nullptr) {
        return 0;
    }
    out[0] = current->Intern(p->Text);
    out[1] = current->Intern(p->Number);
    out[2] = 0;
    out[3] = current->Intern(p->Label);
    return 1;
}

// Numbers are compared by their interned ids, so a number used by several parts has info as soon
// as one of them does.
int32_t InfoExists(int32_t id) {
    for (const auto &[list, parts] : current->Lists) {
        for (const TFakePart &p : parts) {
            if (p.HasInfo && current->Intern(p.Number) == id) {
                return 1;
            }
        }
    }
    return 0;
}

// Any p in range succeeds: one without a picture reports length 0 and count 0, and only
// PictureData and PictureCallouts fail for it. Null output pointers are skipped.
int32_t PictureInfo(int32_t p, int32_t *extra1, int32_t *extra2, int32_t *length, int32_t *count) {
    if (p < 1 || p > 16384) {
        return -1;
    }
    const TFakePicture *picture = FindPicture(p);
    const TFakePicture empty;
    const TFakePicture &entry = picture != nullptr ? *picture : empty;
    if (extra1 != nullptr) {
        *extra1 = 0;
    }
    if (extra2 != nullptr) {
        *extra2 = 0;
    }
    if (length != nullptr) {
        *length = PictureLength(entry);
    }
    if (count != nullptr) {
        *count = PictureCount(entry);
    }
    return 0;
}

int32_t PictureData(int32_t p, void *buffer, int32_t size) {
    const TFakePicture *picture = FindPicture(p);
    // The copy below takes the image's real size, so the told length must equal it and the buffer
    // must hold it. A Length set to something else thus makes the read fail.
    if (picture == nullptr || picture->DataFails || size < PictureLength(*picture) ||
        PictureLength(*picture) != picture->Image.size()) {
        return -1;
    }
    std::memcpy(buffer, picture->Image.constData(), static_cast<size_t>(picture->Image.size()));
    return PictureLength(*picture);
}

// Writes one 20-byte record per callout: X at 0, Y at 4, the label from 8. No size is passed, so
// the caller must provide 20 bytes for each callout, 40 for two.
int32_t PictureCallouts(int32_t p, void *buffer) {
    const TFakePicture *picture = FindPicture(p);
    if (picture == nullptr || picture->CalloutsFail ||
        PictureCount(*picture) != static_cast<int32_t>(picture->Callouts.size())) {
        return -1;
    }
    auto *out = static_cast<char *>(buffer);
    for (const TFakeCallout &c : picture->Callouts) {
        // Clearing the record pads a short label with zeros; a label of 12 bytes fills its field
        // and has no terminator.
        std::memset(out, 0, 20);
        std::memcpy(out, &c.X, 4);
        std::memcpy(out + 4, &c.Y, 4);
        std::memcpy(out + 8, c.Label.constData(), std::min<size_t>(12, c.Label.size()));
        out += 20;
    }
    return PictureCount(*picture);
}

// 0 means either a top-level assembly or an unknown id.
int32_t Parent(int32_t id) {
    const TFakeBase::RAssembly *a = FindAssembly(id);
    return a != nullptr ? a->Parent : 0;
}

// The first assembly added wins if several share a list. Those added without a list carry 0, so
// asking for list 0 finds the first of them.
int32_t AssemblyByList(int32_t list) {
    for (const auto &a : current->Assemblies) {
        if (a.List == list) {
            return a.Id;
        }
    }
    return 0;
}

// Parts that exist only through ExtraCount have no record and give 0 here.
int32_t PartList(int32_t part) {
    return FindPart(part) != nullptr ? part / 1000 : 0;
}

// Every part of every list, lists in ascending order.
std::vector<int32_t> AllParts() {
    std::vector<int32_t> parts;
    for (const auto &[list, records] : current->Lists) {
        for (size_t i = 0; i < records.size(); ++i) {
            parts.push_back(list * 1000 + static_cast<int32_t>(i) + 1);
        }
    }
    return parts;
}

// upper_bound relies on the ascending order of AllParts. With parts 1001, 1002 and 2001, the one
// after 1002 is 2001, and after 2001 comes 0; part 0 starts from the beginning.
int32_t PartAfter(int32_t part) {
    const std::vector<int32_t> parts = AllParts();
    const auto at = part == 0 ? parts.begin() : std::upper_bound(parts.begin(), parts.end(), part);
    return at != parts.end() ? *at : 0;
}

// The search arguments are ignored here and in PartFindNext, so the walk yields every part and not
// just matching ones.
int32_t PartFindFirst(int32_t, int32_t) {
    return PartAfter(0);
}

int32_t PartFindNext(int32_t part, int32_t, int32_t) {
    return PartAfter(part);
}

// What an open search yields: ids and the text after the prefix.
struct TFakeFound {
    std::vector<std::pair<int32_t, std::string>> items;
    size_t at = 0;
};

// Returns the next id and 0 once the items are used up, which is unambiguous as interned ids start
// at 1. A text longer than the buffer is cut to size - 1 bytes and still terminated.
int32_t NextFound(TFakeFound *found, char *out, int32_t size) {
    if (found->at == found->items.size()) {
        return 0;
    }
    const auto &[id, text] = found->items[found->at++];
    std::snprintf(out, static_cast<size_t>(size), "%s", text.c_str());
    return id;
}

// The distinct numbers beginning with the prefix, ascending byte order.
std::vector<std::string> NumbersWithPrefix(const std::string &prefix) {
    std::vector<std::string> numbers;
    for (const auto &[list, parts] : current->Lists) {
        for (const TFakePart &p : parts) {
            // Matching and sorting work on CP1251 bytes, not on QString characters; an empty
            // prefix matches every number.
            const std::string number = ToCp1251(p.Number).toStdString();
            if (number.starts_with(prefix) &&
                std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
                numbers.push_back(number);
            }
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Uses the same list as PrefixOpen, so the count agrees with what the iterator yields.
int32_t PrefixCount(const char *prefix) {
    return static_cast<int32_t>(NumbersWithPrefix(prefix).size());
}

// Collects the results at opening, so later changes to Lists do not affect the iterator. The id is
// that of the whole number but the text only its rest: prefix "21" and number "2108" give "08".
// The caller must end with PrefixClose, which frees the results.
prefix_iterator *PrefixOpen(const char *prefix) {
    auto *found = new TFakeFound;
    const size_t length = std::strlen(prefix);
    for (const std::string &number : NumbersWithPrefix(prefix)) {
        found->items.emplace_back(current->Intern(FromCp1251(QByteArray::fromStdString(number))),
                                  number.substr(length));
    }
    return reinterpret_cast<prefix_iterator *>(found);
}

int32_t PrefixNext(prefix_iterator *it, char *out, int32_t size) {
    return NextFound(reinterpret_cast<TFakeFound *>(it), out, size);
}

void PrefixClose(prefix_iterator *it) {
    delete reinterpret_cast<TFakeFound *>(it);
}

// Yields each distinct text once, whole, even if several parts carry it. The comparison is
// bytewise and therefore case-sensitive. Null tells the caller that the search could not be
// opened; otherwise SubstringClose must free the result.
substring_search *SubstringOpen(const char *pattern) {
    if (current->SubstringFails) {
        return nullptr;
    }
    auto *found = new TFakeFound;
    for (int32_t part : AllParts()) {
        const QString text = FindPart(part)->Text;
        const int32_t id = current->Intern(text);
        const bool seen = std::any_of(found->items.begin(), found->items.end(),
                                      [id](const auto &item) { return item.first == id; });
        if (!seen && ToCp1251(text).contains(pattern)) {
            found->items.emplace_back(id, ToCp1251(text).toStdString());
        }
    }
    return reinterpret_cast<substring_search *>(found);
}

int32_t SubstringNext(substring_search *s, char *out, int32_t size) {
    return NextFound(reinterpret_cast<TFakeFound *>(s), out, size);
}

void SubstringClose(substring_search *s) {
    delete reinterpret_cast<TFakeFound *>(s);
}

} // namespace

TFakeBase::TFakeBase() {
    current = this;
    table.model_first_child = ModelFirstChild;
    table.model_next = ModelNext;
    table.model_values = ModelValues;
    table.sdata_string = Text;
    table.model_load = ModelLoad;
    table.assembly_first_child = FirstChild;
    table.assembly_next = Next;
    table.assembly_values = Values;
    table.assembly_child_count = ChildCount;
    table.assembly_string = Text;
    table.parts_select = PartsSelect;
    table.parts_first = PartsFirst;
    table.parts_next = PartsNext;
    table.part_values = PartValues;
    table.part_string = Text;
    table.ndata_string = Text;
    table.picture_info = PictureInfo;
    table.picture_data = PictureData;
    table.picture_callouts = PictureCallouts;
    table.info_exists = InfoExists;
    table.assembly_parent = Parent;
    table.assembly_by_list = AssemblyByList;
    table.part_list = PartList;
    table.part_find_first = PartFindFirst;
    table.part_find_next = PartFindNext;
    table.ndata_prefix_count = PrefixCount;
    table.ndata_iter_open = PrefixOpen;
    table.ndata_iter_next = PrefixNext;
    table.ndata_iter_close = PrefixClose;
    table.substring_open = SubstringOpen;
    table.substring_next = SubstringNext;
    table.substring_close = SubstringClose;
    // The program now holds a pointer to a member of this object, so the object must stay in place
    // until its destructor withdraws the table.
    UseBase(&table, 1 << 20);
}

TFakeBase::~TFakeBase() {
    // The table is withdrawn first, so that no call can reach a function while current is null.
    UseBase(nullptr, 0);
    current = nullptr;
}

TFakeBase &TFakeBase::Current() {
    return *current;
}

// The order of calls is the order of siblings in the tree, since the entry goes to the end.
void TFakeBase::AddAssembly(int32_t id, int32_t parent, const QString &name, int32_t picture,
                            int32_t list) {
    Assemblies.push_back({id, parent, name, picture, list});
}

// Equal CP1251 bytes always get the same id, which InfoExists and SubstringOpen rely on. The first
// text gets 1, matching the id - 1 in Text.
int32_t TFakeBase::Intern(const QString &text) {
    const std::string bytes = ToCp1251(text).toStdString();
    const auto found = std::find(Strings.begin(), Strings.end(), bytes);
    if (found != Strings.end()) {
        return static_cast<int32_t>(found - Strings.begin()) + 1;
    }
    Strings.push_back(bytes);
    return static_cast<int32_t>(Strings.size());
}

QByteArray TFakeBase::Png(int width, int height) {
    return EncodedPicture(QSize(width, height), "PNG");
}
