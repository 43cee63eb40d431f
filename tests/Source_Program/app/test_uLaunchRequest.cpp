/*
 * Checks the text forms of a launch request without a window or a channel: parsing an open target,
 * and writing a request as one line and reading it back. Bad input yields an empty optional or the
 * kind None.
 */
#include "uLaunchRequest.h"

#include <gtest/gtest.h>

namespace {

using EKind = RLaunchRequest::EKind;

TEST(LaunchRequest, OpenTargetsNameAModelAnAssemblyAndALabel) {
    const std::optional<ROpenTarget> full = ParseOpenTarget(QStringLiteral("102/57/ 3a "));
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->Model, 102);
    EXPECT_EQ(full->Assembly, 57);
    EXPECT_EQ(full->Label, QStringLiteral("3a"));
    const std::optional<ROpenTarget> noLabel = ParseOpenTarget(QStringLiteral("101/2"));
    ASSERT_TRUE(noLabel.has_value());
    EXPECT_TRUE(noLabel->Label.isEmpty());
    // Both ids must be positive numbers and the parts two or three: 0/2 fails on the model, 101/-2
    // on the assembly, 1/2/3/4 on the count.
    for (const char *bad : {"", "101", "101/", "x/2", "101/y", "0/2", "101/-2", "1/2/3/4"}) {
        EXPECT_FALSE(ParseOpenTarget(QString::fromLatin1(bad)).has_value()) << bad;
    }
}

TEST(LaunchRequest, TravelsAsOneLine) {
    const RLaunchRequest requests[] = {{EKind::Find, "2241-1007010"},
                                       {EKind::Open, "102/5/Поз. 3"}};
    for (const RLaunchRequest &request : requests) {
        const QByteArray message = LaunchMessage(request);
        EXPECT_EQ(message.count('\n'), 1);
        EXPECT_EQ(ReadLaunchMessage(message), request);
    }
    EXPECT_EQ(LaunchMessage({EKind::Find, "a\nb"}), QByteArray("find a b\n"));
    EXPECT_TRUE(LaunchMessage({}).isEmpty());
    // A line without its closing line break, such as "find x", counts as incomplete and is
    // refused.
    for (const char *garbage : {"", "find", "find x", "print x\n", "\n"}) {
        EXPECT_EQ(ReadLaunchMessage(garbage).Kind, EKind::None) << garbage;
    }
}

} // namespace
