/*
 * Builds a small catalogue in memory, writes it into a private temporary folder and opens it there
 * through InitBase, so the engine tests run on real files. sampleCatalogue supplies the data, and
 * its ids, list numbers and texts are repeated as literals in the tests, so a change here changes
 * what they expect. The fixture owns both the folder and the table in ops. A folder has to be
 * written before it is opened, and the table is freed while the folder still exists.
 */
#include "engine_fixture.h"

#include <cstdlib>
#include <stdexcept>

namespace kvtest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kolvex-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor; the
    // folder then simply stays behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Model 5: assemblies 10 (list 1, picture 1) with children 11 (list 2) and
// 12 (no list), and 20 (list 3); lists 1 = parts 1-3, 2 = part 4,
// 3 = parts 5-6. Model 7: one assembly 30 (list 1 = part 1).
catalog::Catalogue sampleCatalogue() {
    catalog::Catalogue cat;
    cat.sdata.add(1, "Catalogue");
    cat.sdata.add(2, "Cars");
    cat.nsdata.add(1, "Maker");

    // Bit n of a part number's mask stands for model n: m5 is 32, m7 is 128, and "2101" carries
    // both as 160.
    const int32_t m5 = 1 << kModel, m7 = 1 << kOtherModel;
    cat.ndata.add(1, "2101", m5 | m7);
    cat.ndata.add(2, "2101-1000", m5);
    cat.ndata.add(3, "2101-1001", m5);
    cat.ndata.add(4, "2101-2000", m7);
    cat.ndata.add(5, "2108", m5);

    // Siblings are deliberately not in id order (7, 3, 9), so file order and id order can be told
    // apart.
    cat.models.children = {{7, {70, 71, 72, 73}, {}},
                           {3, {30, 31, 32, 33}, {{4, {40, 0, 0, 0}, {}}}},
                           {9, {90, 91, 92, 93}, {}}};

    catalog::ModelData m;
    m.pool.add(1, "Engine");
    m.pool.add(2, "Cylinder block");
    m.pool.add(3, "Attachments");
    m.pool.add(4, "Body");
    // The last argument is the tag. Substring search yields only texts tagged 2, which is why
    // assembly names have none.
    m.pool.add(100, "Piston\thidden\nrepair size", 2);
    m.pool.add(101, "Ring of piston", 2);
    m.pool.add(102, "Pin PISTON", 2);
    m.pool.add(103, "Gasket", 2);
    m.pool.add(104, "Door", 2);
    m.pool.add(105, "Piston untagged");
    m.pool.add(106, "\xCF\xCE\xD0\xD8\xC5\xCD\xDC", 2); // capitals in code page 1251
    m.pool.add(200, "1");
    m.pool.add(201, "2");
    m.assemblies.children = {
        {10, {1, 0, 1, 1}, {{11, {2, 0, 2, 2}, {}}, {12, {3, 0, 0, 0}, {}}}},
        {20, {4, 0, 0, 3}, {}},
    };
    // Each list maps to a zero-based start and a count: list 3 is {4, 2}, the fifth and sixth
    // entries of m.parts.
    m.partsIndex = {{1, {0, 3}}, {2, {3, 1}}, {3, {4, 2}}};
    m.parts = {{100, 2, 0, 200}, {101, 3, 0, 201}, {102, 2, 0, 200},
               {103, 5, 0, 200}, {104, 3, 0, 200}, {100, 5, 0, 201}};
    cat.modelData[kModel] = m;

    // Text ids restart in each model's pool: 1 is "Engine" in model 5 and "Frame" here.
    catalog::ModelData other;
    other.pool.add(1, "Frame");
    other.pool.add(2, "Side member", 2);
    other.assemblies.children = {{30, {1, 0, 0, 1}, {}}};
    other.partsIndex = {{1, {0, 1}}};
    other.parts = {{2, 4, 0, 0}};
    cat.modelData[kOtherModel] = other;

    cat.pictures[1] = {{{10, 20, "1"}, {30, 40, "2"}}, "\x89PNG-image-one", 0, 0};
    cat.pictures[2] = {{}, std::string(1000, 'x'), 0, 0};
    cat.pictures[16384] = {{}, "last", 11, 12};

    cat.info = {{2, {1, 2, 3, 4}}, {3, {9, 9, 9, 9}}, {2, {5, 6, 7, 8}}};
    return cat;
}

std::filesystem::path modelFile(const std::filesystem::path &dir, const char *kind, int32_t model) {
    return dir / kind / (catalog::modelFileName(model) + ".bin");
}

std::string treeFile(const char *magic, std::initializer_list<Record> records) {
    catalog::ByteWriter w;
    w.bytes(magic);
    // Child counts are written as given, without comparing them with the records that follow.
    for (const Record &r : records) {
        w.i32(r.id);
        for (int32_t v : r.values) {
            w.i32(v);
        }
        w.i32(r.children);
    }
    return w.take();
}

void EngineTest::TearDown() {
    // ops may be null here, after a failed open or a test that freed its own table.
    FreeBase(ops);
    ops = nullptr;
}

void EngineTest::write(const catalog::Catalogue &cat, bool compress) {
    catalog::writeCatalogue(dir.path(), cat, compress);
}

base_ops *EngineTest::open() {
    FreeBase(ops);
    ops = InitBase(dirText().c_str(), 0);
    return ops;
}

void EngineTest::openCatalogue(const catalog::Catalogue &cat, bool compress) {
    write(cat, compress);
    ASSERT_NE(open(), nullptr);
}

void EngineTest::openSample() {
    openCatalogue(sampleCatalogue());
}

} // namespace kvtest
