/*
 * Checks how TCommandLine turns an argument list into an action, a description name, a text and a
 * launch request. The parameterised suite parses one list per case and compares the three
 * accessors, and the second test does the same for LaunchRequest. The last test calls AnswerAlone,
 * which prints and returns an exit code for an action that needs no window. Parse has to come
 * first in all of them, with the program's name at the head of the list.
 */
#include "uCommandLine.h"

#include <gtest/gtest.h>

namespace {

struct RCommandLineCase {
    QStringList Arguments; // after the program's name
    ECommandLineAction Action;
    QString Description;
    // Every string contains the empty one, so a case that leaves this empty checks nothing about
    // Text().
    QString TextPart; // a piece of Text()
};

// GoogleTest finds this overload through the namespace of the case type and prints the arguments
// of a failing case instead of its raw bytes.
void PrintTo(const RCommandLineCase &c, std::ostream *out) {
    *out << '"' << c.Arguments.join(u' ').toStdString() << '"';
}

class CommandLineTest : public testing::TestWithParam<RCommandLineCase> {};

TEST_P(CommandLineTest, ReadsTheActionAndItsText) {
    const RCommandLineCase &c = GetParam();
    TCommandLine commandLine;
    commandLine.Parse(QStringList{QStringLiteral("orvelo")} + c.Arguments);
    EXPECT_EQ(commandLine.Action(), c.Action);
    EXPECT_EQ(commandLine.Description(), c.Description);
    EXPECT_TRUE(commandLine.Text().contains(c.TextPart)) << commandLine.Text().toStdString();
}

// ORVELO_VERSION has to be a string literal, as the compiler joins it to its neighbours. The
// newline belongs to the text: the last test compares the whole captured output with this
// constant.
const QString kVersion = QStringLiteral("orvelo " ORVELO_VERSION "\n");
const QString kTryHelp = QStringLiteral("Try 'orvelo --help'");

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        RCommandLineCase{{}, ECommandLineAction::Catalogue, {}, {}},
        RCommandLineCase{{"/info"}, ECommandLineAction::Catalogue, {}, {}},
        RCommandLineCase{
            {"--show", "struct_main.txt"}, ECommandLineAction::Preview, "struct_main.txt", {}},
        RCommandLineCase{
            {"--help"}, ECommandLineAction::Help, {}, "Usage: orvelo [options] [/info]"},
        RCommandLineCase{{"-h"}, ECommandLineAction::Help, {}, "--version"},
        RCommandLineCase{{"--version"}, ECommandLineAction::Version, {}, kVersion},
        // Qt's own options stay for the application object.
        RCommandLineCase{
            {"-platform", "offscreen", "/info"}, ECommandLineAction::Catalogue, {}, {}},
        RCommandLineCase{{"-reverse", "--show", "a.txt"}, ECommandLineAction::Preview, "a.txt", {}},
        RCommandLineCase{{"--find", "2241-1007010"}, ECommandLineAction::Catalogue, {}, {}},
        RCommandLineCase{{"--open", "101/5/3"}, ECommandLineAction::Catalogue, {}, {}},
        RCommandLineCase{{"--find"}, ECommandLineAction::Error, {}, "'--find'"},
        RCommandLineCase{{"--frobnicate"}, ECommandLineAction::Error, {}, "'frobnicate'"},
        RCommandLineCase{{"-x"}, ECommandLineAction::Error, {}, kTryHelp},
        RCommandLineCase{{"--show"}, ECommandLineAction::Error, {}, "'--show'"},
        RCommandLineCase{{"catalogue"}, ECommandLineAction::Error, {}, "'catalogue'"},
        RCommandLineCase{{"/info", "/info2"}, ECommandLineAction::Error, {}, "'/info2'"}));

TEST(CommandLineLaunchRequest, IsReadFromTheParsedOptions) {
    using EKind = RLaunchRequest::EKind;
    // Of several requests the last one written wins, whatever its kind: --open 101/2 --find 1
    // --find 2 gives Find with "2".
    const struct {
        QStringList arguments; // after the program's name
        // Left as {}, this is the default request, expected when nothing is asked for, on an error
        // and for a preview.
        RLaunchRequest request;
    } cases[] = {
        {{}, {}},
        {{"/info"}, {}},
        {{"--find", "2241-1007010"}, {EKind::Find, "2241-1007010"}},
        {{"--open", "102/5/3"}, {EKind::Open, "102/5/3"}},
        {{"--find=2241-1007010"}, {EKind::Find, "2241-1007010"}},
        {{"-find", "2241", "-platform", "offscreen"}, {EKind::Find, "2241"}},
        {{"--find"}, {}}, // no value: an error
        {{"--find", "1", "--open", "101/2"}, {EKind::Open, "101/2"}},
        {{"--open", "101/2", "--find", "1", "--find", "2"}, {EKind::Find, "2"}},
        {{"--find", "1", "stray"}, {}},           // an error
        {{"--show", "a.txt", "--find", "1"}, {}}, // a preview, not the catalogue
    };
    for (const auto &c : cases) {
        TCommandLine commandLine;
        commandLine.Parse(QStringList{QStringLiteral("orvelo")} + c.arguments);
        EXPECT_EQ(commandLine.LaunchRequest(), c.request) << c.arguments.join(u' ').toStdString();
    }
}

TEST(CommandLineAnswer, OnlyTheWindowlessActionsEndTheProgram) {
    // One object is parsed three times, so each Parse must replace the whole outcome of the one
    // before.
    TCommandLine commandLine;
    commandLine.Parse({QStringLiteral("orvelo"), QStringLiteral("--bogus")});
    // The capture has to start before the call that prints and end before the same stream is
    // captured again.
    testing::internal::CaptureStderr();
    EXPECT_EQ(commandLine.AnswerAlone(), kCommandLineErrorCode);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("bogus"), std::string::npos);

    commandLine.Parse({QStringLiteral("orvelo"), QStringLiteral("--version")});
    testing::internal::CaptureStdout();
    EXPECT_EQ(commandLine.AnswerAlone(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kVersion.toStdString());

    commandLine.Parse({QStringLiteral("orvelo"), QStringLiteral("/info")});
    // nullopt tells the caller to go on and open the catalogue; 0 would mean a run that has
    // already ended well.
    EXPECT_EQ(commandLine.AnswerAlone(), std::nullopt);
}

} // namespace
