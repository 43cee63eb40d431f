// Pictures (slots 23-25), through the public table.
#include "engine_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace kvtest {
namespace {

struct Entry {
    int32_t extra1, extra2, length, count;
};

Entry info(const base_ops *ops, int32_t p, int32_t *result) {
    // The value -5 marks a field as not written, so a failed call can be told from one that stores
    // zeros.
    Entry e = {-5, -5, -5, -5};
    *result = ops->picture_info(p, &e.extra1, &e.extra2, &e.length, &e.count);
    return e;
}

TEST_F(EngineTest, PictureInfo) {
    openSample();
    // Pictures run from 1 to 16384 here, so 0, 16385 and -1 test both ends of the range.
    const struct {
        int32_t p, result;
        Entry entry;
    } cases[] = {
        {1, 0, {0, 0, 14, 2}},      {2, 0, {0, 0, 1000, 0}},   {3, 0, {0, 0, 0, 0}},
        {16384, 0, {11, 12, 4, 0}}, {0, -1, {-5, -5, -5, -5}}, {16385, -1, {-5, -5, -5, -5}},
        {-1, -1, {-5, -5, -5, -5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.p);
        int32_t result = 0;
        Entry e = info(ops, c.p, &result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(
            std::vector<int32_t>({e.extra1, e.extra2, e.length, e.count}),
            std::vector<int32_t>({c.entry.extra1, c.entry.extra2, c.entry.length, c.entry.count}));
    }
    // A caller may pass null for the values it doesn't want, and the result is still 0.
    EXPECT_EQ(ops->picture_info(1, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(EngineTest, PictureData) {
    openSample();
    std::string buffer(2000, '\xAA');
    EXPECT_EQ(ops->picture_data(1, buffer.data(), 14), 14);
    // The picture is 14 bytes long; the fifteenth keeps its 0xAA, so no terminator is added.
    EXPECT_EQ(buffer.substr(0, 15), std::string("\x89PNG-image-one") + '\xAA');

    buffer.assign(2000, '\xAA');
    // One byte too few gives -1 and copies nothing, rather than a cut picture.
    EXPECT_EQ(ops->picture_data(1, buffer.data(), 13), -1);
    EXPECT_EQ(buffer, std::string(2000, '\xAA'));

    EXPECT_EQ(ops->picture_data(2, buffer.data(), 2000), 1000);
    EXPECT_EQ(buffer.substr(0, 1001), std::string(1000, 'x') + '\xAA');
    // An empty picture gives 0, which is a success and differs from the -1 of a missing one.
    EXPECT_EQ(ops->picture_data(3, buffer.data(), 0), 0);
    EXPECT_EQ(ops->picture_data(16384, buffer.data(), 4), 4);
    EXPECT_EQ(buffer.substr(0, 4), "last");
    EXPECT_EQ(ops->picture_data(0, buffer.data(), 2000), -1);
    EXPECT_EQ(ops->picture_data(16385, buffer.data(), 2000), -1);
}

TEST_F(EngineTest, PictureCallouts) {
    openSample();
    std::string buffer(100, '\xAA');
    EXPECT_EQ(ops->picture_callouts(1, buffer.data()), 2);
    catalog::ByteWriter expected;
    for (auto [x, y, label] : {std::tuple{10, 20, "1"}, std::tuple{30, 40, "2"}}) {
        expected.i32(x);
        expected.i32(y);
        expected.fixed(label, 12);
    }
    // A callout takes 4 + 4 + 12 = 20 bytes, so two fill 40 and byte 40 must stay untouched.
    EXPECT_EQ(buffer.substr(0, 40), expected.data());
    EXPECT_EQ(buffer[40], '\xAA');

    buffer.assign(100, '\xAA');
    EXPECT_EQ(ops->picture_callouts(2, buffer.data()), 0);
    EXPECT_EQ(ops->picture_callouts(3, buffer.data()), 0);
    EXPECT_EQ(buffer, std::string(100, '\xAA'));
    // Having no callouts gives 0, but having no such picture gives -1.
    EXPECT_EQ(ops->picture_callouts(0, buffer.data()), -1);
    EXPECT_EQ(ops->picture_callouts(16385, buffer.data()), -1);
}

} // namespace
} // namespace kvtest
