// Cutting action strings into commands.

#include "skCommand.h"

#include <gtest/gtest.h>

namespace {

struct RParseCase {
    const char *text;
    // One line per command: name | Params | ParamList joined by "," | Rest
    std::vector<const char *> commands;
    std::vector<const char *> texts; // GetText of each command
};

QString Describe(const RCommand &command) {
    return command.Name + u'|' + command.Params + u'|' + command.ParamList.join(u',') + u'|' +
           command.Rest;
}

class ParseCase : public testing::TestWithParam<RParseCase> {};

TEST_P(ParseCase, CutsCommandsAndParameters) {
    const RParseCase &row = GetParam();
    const TSkCommand parsed(QString::fromUtf8(row.text));
    ASSERT_EQ(parsed.Count(), static_cast<int>(row.commands.size()));
    for (int i = 0; i < parsed.Count(); ++i) {
        EXPECT_EQ(Describe(parsed.Commands()[i]).toStdString(), row.commands[i]) << i;
        EXPECT_EQ(parsed.GetText(i).toStdString(), row.texts[i]) << i;
    }
    EXPECT_TRUE(parsed.GetText(parsed.Count()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ParseCase,
    testing::Values(
        RParseCase{"", {}, {}}, RParseCase{"nil", {"nil|||"}, {"nil"}},
        RParseCase{"Visible*Panel1*0//Enabled*But1*0",
                   {"visible|Panel1*0|Panel1,0|Enabled*But1*0", "enabled|But1*0|But1,0|"},
                   {"visible*Panel1*0", "enabled*But1*0"}},
        // empty parameters are dropped from the list, kept in Params
        RParseCase{"test*a**b", {"test|a**b|a,b|"}, {"test*a*b"}},
        // empty names are skipped; a trailing "//" is harmless
        RParseCase{"//*x//go//", {"go|||"}, {"go"}},
        RParseCase{"go_main//visible*p*0",
                   {"go_main|||visible*p*0", "visible|p*0|p,0|"},
                   {"go_main", "visible*p*0"}},
        // a Cyrillic name is lower-cased too; parameters keep their case
        RParseCase{"ПОИСК*Номер*", {"поиск|Номер*|Номер|"}, {"поиск*Номер"}},
        // the rest is left as written, empty commands and all
        RParseCase{
            "a*1//B**2////c", {"a|1|1|B**2////c", "b|*2|2|//c", "c|||"}, {"a*1", "b*2", "c"}}));

} // namespace
