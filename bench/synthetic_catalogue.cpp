/*
 * Generates a catalogue of made-up car parts from a seeded random source and caches it in a
 * folder. A call to ensure compares the folder's marker with a stamp of the generator version and
 * the wanted sizes, and rebuilds the folder when they differ. Generation fills the shared pools
 * first, then one large model and several small ones that pick from the part numbers, then
 * pictures and info records. One random source runs through all these steps, so their order shapes
 * the result.
 */
#include "synthetic_catalogue.h"

#include "png_encoder.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace synthetic {

namespace fs = std::filesystem;

namespace {

// Bump when the generated content changes, so cached copies are rebuilt.
constexpr const char *generatorVersion = "synthetic catalogue 2";
constexpr const char *markerFile = "complete.txt";
// The stamp holds the generator version and the sizes but none of the constants below, so changing
// one of them needs a new version before cached copies are replaced.
constexpr uint32_t seed = 20240611;
constexpr int32_t labelCount = 99; // position labels "1" to "99" in every model pool
constexpr int32_t assembliesPerGroup = 256;
constexpr uint32_t pictureWidth = 32;
constexpr uint32_t pictureHeight = 24;

// The standard distributions differ between libraries; plain modulo keeps
// the catalogue identical everywhere.
class Random {
public:
    // The C++ standard fixes the number sequence of mt19937 for a given seed. Every draw moves the
    // one engine on, so adding, dropping or reordering a draw changes everything generated after
    // it. Pass the object by reference; a copy would repeat the same numbers.
    explicit Random(uint32_t s) : engine_(s) {}
    // The bound must not be zero, so pick needs a list with at least one item.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(engine_() % n); }
    bool chance(uint32_t perMille) { return below(1000) < perMille; }
    template <typename T> const T &pick(const std::vector<T> &items) {
        return items[below(static_cast<uint32_t>(items.size()))];
    }

private:
    std::mt19937 engine_;
};

// Code page 1251 bytes of a UTF-8 text made of ASCII and Russian letters.
std::string cp1251(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            continue;
        }
        // Joins the low five bits of the lead byte with the low six of the next: D0 90 gives
        // 0x410, the letter А, which becomes C0. A text cut off after its lead byte makes at()
        // throw.
        const uint32_t code = (lead & 0x1Fu) << 6 | (static_cast<uint8_t>(utf8.at(++i)) & 0x3Fu);
        // The letters from А to я follow one another in both encodings, so one offset serves them
        // all. Ё and ё lie outside that run and are mapped by hand.
        if (code >= 0x410 && code <= 0x44F) {
            out.push_back(static_cast<char>(code - 0x410 + 0xC0));
        } else if (code == 0x401 || code == 0x451) {
            out.push_back(code == 0x401 ? '\xA8' : '\xB8');
        } else {
            throw std::logic_error("a word list holds a letter outside code page 1251");
        }
    }
    return out;
}

std::vector<std::string> cp1251(std::initializer_list<const char *> words) {
    std::vector<std::string> out;
    for (const char *w : words) {
        out.push_back(cp1251(w));
    }
    return out;
}

// The searched word; no other word contains it.
const char *const rareNoun = "Сальник";

// The words are converted once, here, and joined as single-byte text later. This makes one letter
// one byte, which the length limits in partName count on.
struct Words {
    std::vector<std::string> nouns = cp1251({
        "Болт",      "Гайка",    "Шайба",    "Кронштейн",   "Прокладка", "Втулка",   "Шланг",
        "Патрубок",  "Крышка",   "Корпус",   "Рычаг",       "Тяга",      "Пружина",  "Датчик",
        "Фильтр",    "Насос",    "Клапан",   "Подшипник",   "Шестерня",  "Вал",      "Трубка",
        "Хомут",     "Скоба",    "Пластина", "Уплотнитель", "Заглушка",  "Колпачок", "Держатель",
        "Фланец",    "Муфта",    "Ремень",   "Шкив",        "Опора",     "Стойка",   "Панель",
        "Облицовка", "Накладка", "Молдинг",  "Ручка",       "Замок",
    });
    std::vector<std::string> complements = cp1251({
        "крепления",
        "передней подвески",
        "задней подвески",
        "двигателя",
        "коробки передач",
        "рулевого механизма",
        "тормозного цилиндра",
        "топливного бака",
        "радиатора",
        "глушителя",
        "стартера",
        "генератора",
        "кузова",
        "двери",
        "капота",
        "багажника",
        "сиденья",
        "панели приборов",
        "карданного вала",
        "заднего моста",
        "поворотного кулака",
        "стабилизатора",
        "амортизатора",
        "распредвала",
        "коленвала",
        "масляного насоса",
        "водяного насоса",
        "термостата",
        "карбюратора",
        "форсунки",
        "левый",
        "правый",
        "верхний",
        "нижний",
        "передний",
        "задний",
    });
    std::string rare = cp1251(rareNoun);
    std::string threadMark = cp1251("М");
    std::string by = cp1251("х");
    std::string group = cp1251("Группа ");
    std::string unit = cp1251("Узел ");
    std::string model = cp1251("Модель ");
    std::string remark = cp1251("Примечание ");
};

int32_t modelBit(int32_t model) {
    // Bits repeat after 32 models: model 1 gives 2, model 20 gives 1048576, and model 33 would
    // share the bit of model 1. The shift is unsigned because model 31 reaches the top bit.
    return static_cast<int32_t>(1u << (model & 31));
}

// 10 to 14 characters: a four-digit family, "-", digits with now and then a
// capital letter, sometimes a "-" and a letter at the end.
std::string partNumber(Random &r) {
    const size_t length = 10 + r.below(5);
    std::string s;
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>('0' + r.below(10)));
    }
    s.push_back('-');
    const bool suffix = r.chance(300);
    // Leaves two places for the suffix, so the drawn length is the total: for 12 with a suffix the
    // loop stops at 10 characters, and the dash and letter fill the rest.
    while (s.size() < length - (suffix ? 2 : 0)) {
        s.push_back(static_cast<char>(r.chance(100) ? 'A' + r.below(26) : '0' + r.below(10)));
    }
    if (suffix) {
        s.push_back('-');
        s.push_back(static_cast<char>('A' + r.below(26)));
    }
    return s;
}

// A part name of 20 to 60 bytes; one in a hundred starts with the rare noun.
std::string partName(Random &r, const Words &w) {
    for (;;) {
        std::string name = r.chance(10) ? w.rare : r.pick(w.nouns);
        name += ' ' + r.pick(w.complements);
        if (r.chance(500)) {
            name += ' ' + r.pick(w.complements);
        }
        if (r.chance(700)) {
            // Adds a thread size such as М8х25: an even diameter from 6 to 16 and a length from 10
            // to 99.
            name += ' ' + w.threadMark + std::to_string(6 + 2 * r.below(6)) + w.by +
                    std::to_string(10 + r.below(90));
        }
        // A name outside the limits is dropped and drawn afresh, as with "Вал двери", which has
        // only 9 bytes.
        if (name.size() >= 20 && name.size() <= 60) {
            return name;
        }
    }
}

// Fills the ndata pool; returns the ids of the numbers the benchmarked model
// uses (about half of them).
std::vector<int32_t> addPartNumbers(catalog::PoolWriter &ndata, int32_t count, int32_t models,
                                    Random &r) {
    std::vector<int32_t> benchNumbers;
    for (int32_t id = 1; id <= count; ++id) {
        std::string number;
        // Draws again until the number is new to the pool, so ids run from 1 without gaps and no
        // number occurs twice.
        do {
            number = partNumber(r);
        } while (ndata.contains(number));
        int32_t tag = modelBit(1 + static_cast<int32_t>(r.below(static_cast<uint32_t>(models))));
        if (r.chance(500)) {
            tag |= modelBit(benchModel);
        }
        // Tests the finished tag, not the draw above, because the first random model may already
        // be the benchmarked one.
        if ((tag & modelBit(benchModel)) != 0) {
            benchNumbers.push_back(id);
        }
        ndata.add(id, number, tag);
    }
    return benchNumbers;
}

// The sizes of one model. The benchmarked model takes them from the requested Size, the small ones
// from fixed figures in generate.
struct ModelShape {
    int32_t partNames;
    int32_t partsLists;
    int32_t partRecords;
    int32_t pictures;
};

// Pool ids: part names 1..partNames (tag 2), then the labels, then the
// assembly names. Returns the part names, one per line.
std::string fillPool(catalog::ModelData &model, const ModelShape &shape, Random &r,
                     const Words &w) {
    // With 500 part names, the labels get ids 501 to 599 and the assembly names start at 600.
    // fillAssemblies and fillParts work out the same ids from the shape instead of looking them
    // up, so all three must change together.
    std::string lines;
    for (int32_t id = 1; id <= shape.partNames; ++id) {
        std::string name;
        do {
            name = partName(r, w);
        } while (model.pool.contains(name));
        model.pool.add(id, name, 2);
        lines += name + '\n';
    }
    for (int32_t label = 1; label <= labelCount; ++label) {
        model.pool.add(shape.partNames + label, std::to_string(label));
    }
    return lines;
}

// Top level: groups of up to 256 assemblies; assembly k has parts list k and
// a picture.
void fillAssemblies(catalog::ModelData &model, const ModelShape &shape, const Words &w) {
    // Rounds up, so a last, partly filled group still counts: 163 lists give 1 group and 16,383
    // give 64.
    const int32_t groups = (shape.partsLists + assembliesPerGroup - 1) / assembliesPerGroup;
    int32_t nameId = shape.partNames + labelCount;
    for (int32_t g = 1; g <= groups; ++g) {
        model.pool.add(++nameId, w.group + std::to_string(g));
        model.assemblies.children.push_back({g, {nameId, 0, 0, 0}, {}});
    }
    for (int32_t list = 1; list <= shape.partsLists; ++list) {
        model.pool.add(++nameId, w.unit + std::to_string(list));
        // Pictures are reused in turn when there are fewer than lists: with 20 pictures, list 21
        // shows picture 1 again. The shape must therefore have at least one picture.
        const int32_t picture = (list - 1) % shape.pictures + 1;
        const auto group = static_cast<size_t>((list - 1) / assembliesPerGroup);
        // Assembly node ids go on after the group ids, so no two nodes of a model share one. List
        // 256 still falls into the first group, list 257 into the second.
        model.assemblies.children[group].children.push_back(
            {groups + list, {nameId, 0, picture, list}, {}});
    }
}

// Spreads the records evenly over the lists; labels count up within a list.
void fillParts(catalog::ModelData &model, const ModelShape &shape,
               const std::vector<int32_t> &numbers, Random &r) {
    for (int32_t list = 1; list <= shape.partsLists; ++list) {
        // The ranges join without gaps and the records are appended in list order, so each range's
        // start is also the position of its first record in model.parts.
        const catalog::PartsRange range = listRecords(list, shape.partsLists, shape.partRecords);
        model.partsIndex[list] = range;
        for (int32_t i = 0; i < range.count; ++i) {
            // A braced list is evaluated from left to right, which fixes the order of the two
            // draws. The label starts again at "1" with the 100th record of a list.
            model.parts.push_back(
                {1 + static_cast<int32_t>(r.below(static_cast<uint32_t>(shape.partNames))),
                 r.pick(numbers), 0, shape.partNames + 1 + i % labelCount});
        }
    }
}

std::string fillModel(catalog::ModelData &model, const ModelShape &shape,
                      const std::vector<int32_t> &numbers, Random &r, const Words &w) {
    // The pool comes first because the other two steps refer to its ids. Only fillPool and
    // fillParts draw random numbers.
    std::string lines = fillPool(model, shape, r, w);
    fillAssemblies(model, shape, w);
    fillParts(model, shape, numbers, r);
    return lines;
}

catalog::Picture makePicture(int32_t number, int32_t callouts, Random &r) {
    catalog::Picture p;
    std::vector<uint8_t> pixels(pictureWidth * pictureHeight);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // A gradient kept to the low eight bits and shifted by the picture number: picture 1
        // starts 13, 20, 27. The pattern comes round again after 256 pictures.
        pixels[i] = static_cast<uint8_t>(i * 7 + static_cast<size_t>(number) * 13);
    }
    p.image = bench::encodeGreyPng(pictureWidth, pictureHeight, pixels);
    for (int32_t c = 1; c <= callouts; ++c) {
        // Both coordinates stay inside the picture, and the callout texts count from "1" like the
        // position labels in the pools.
        p.callouts.push_back({static_cast<int32_t>(r.below(pictureWidth)),
                              static_cast<int32_t>(r.below(pictureHeight)), std::to_string(c)});
    }
    return p;
}

// Model tree, model names in sdata, a few nsdata texts.
void fillModelBase(catalog::Catalogue &cat, int32_t models, const Words &w) {
    for (int32_t m = 1; m <= models; ++m) {
        cat.sdata.add(m, w.model + std::to_string(m));
        cat.models.children.push_back({m, {m, m, 0, 0}, {}});
    }
    for (int32_t id = 1; id <= 100; ++id) {
        cat.nsdata.add(id, w.remark + std::to_string(id));
    }
}

// Holds every size figure, separated by spaces so that neighbouring figures cannot run together. A
// new field that affects the content has to be added here, or old copies would pass as current.
std::string stampOf(const Size &s) {
    return std::string(generatorVersion) + ": " + std::to_string(s.partNumbers) + " " +
           std::to_string(s.partNames) + " " + std::to_string(s.partsLists) + " " +
           std::to_string(s.partRecords) + " " + std::to_string(s.pictures) + " " +
           std::to_string(s.callouts) + " " + std::to_string(s.infoRecords) + " " +
           std::to_string(s.smallModels) + "\n";
}

// A file that cannot be opened reads as empty text, which never equals a stamp, so a missing
// marker leads to a rebuild.
std::string readText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Generated {
    catalog::Catalogue catalogue;
    std::string partNameLines; // the benchmarked model's part names
};

Generated generate(const Size &size) {
    Random r(seed);
    const Words w;
    Generated g;
    catalog::Catalogue &cat = g.catalogue;
    const int32_t models = 1 + size.smallModels;
    fillModelBase(cat, models, w);
    // Must come before the models, whose parts pick from the returned ids.
    const std::vector<int32_t> numbers = addPartNumbers(cat.ndata, size.partNumbers, models, r);
    g.partNameLines = fillModel(cat.modelData[benchModel],
                                {size.partNames, size.partsLists, size.partRecords, size.pictures},
                                numbers, r, w);
    for (int32_t m = 2; m <= models; ++m) {
        // Small models have 20 lists, so no more than 20 pictures are needed; a smaller catalogue
        // lowers the number further.
        fillModel(cat.modelData[m], {500, 20, 200, std::min(size.pictures, 20)}, numbers, r, w);
    }
    for (int32_t p = 1; p <= size.pictures; ++p) {
        cat.pictures[p] = makePicture(p, size.callouts, r);
    }
    for (int32_t i = 0; i < size.infoRecords; ++i) {
        const auto number =
            1 + static_cast<int32_t>(r.below(static_cast<uint32_t>(size.partNumbers)));
        cat.info.push_back({number, {i, static_cast<int32_t>(r.below(100)), 0, 0}});
    }
    return g;
}

} // namespace

// In 64 bits: a list number times a million records does not fit in 32.
catalog::PartsRange listRecords(int32_t list, int32_t lists, int32_t records) {
    // Rounding down at each boundary spreads the remainder: 10,000 records over 163 lists start at
    // 0, 61, 122 and 184, giving counts of 61, 61 and 62. The start after the last list equals the
    // record count, so none is lost.
    const auto start = [&](int64_t k) { return static_cast<int32_t>((k - 1) * records / lists); };
    return {start(list), start(list + 1) - start(list)};
}

Size Size::full() {
    return {1'000'000, 300'000, 16'383, 1'000'000, 16'384, 30, 200'000, 19};
}

Size Size::small() {
    // A hundredth of the full figures, except for the 30 and the 19, which are the same in both.
    return {10'000, 3'000, 163, 10'000, 164, 30, 2'000, 19};
}

std::string searchPattern() {
    // The rare noun in mixed case, which matches the generated names only when the search ignores
    // case.
    return cp1251("сАлЬнИК");
}

std::string exactPattern() {
    return cp1251(rareNoun);
}

// Returns true when the catalogue was generated and false when the copy in the folder was kept.
bool ensure(const fs::path &dir, const Size &size) {
    const std::string stamp = stampOf(size);
    if (readText(dir / markerFile) == stamp) {
        return false;
    }
    // Deletes the folder with everything in it, so dir must be used for this catalogue alone. It
    // also clears what an interrupted run left behind.
    fs::remove_all(dir);
    const Generated g = generate(size);
    catalog::writeCatalogue(dir, g.catalogue);
    catalog::writeFile(dir / partNamesFile, g.partNameLines);
    // Written last: an interrupted run leaves no marker and is redone.
    catalog::writeFile(dir / markerFile, stamp);
    return true;
}

} // namespace synthetic
