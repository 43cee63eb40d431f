/*
 * Checks how the requests of a second program start reach the first one and what the window does
 * with them. The first test sends requests over a named channel to a server in the same process;
 * the others hand them straight to the window of the demo catalogue. An Open request selects the
 * model, assembly and label row or tells why it cannot, while a Find request fills the search
 * window and holds back a request that arrives before it closes.
 */
#include "demo_fixture.h"

#include "skEditBox.h"
#include "skListView.h"
#include "skTreeViewEx.h"
#include "uFind.h"
#include "uLaunchChannel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

namespace {

using EKind = RLaunchRequest::EKind;

TEST(LaunchChannel, ASecondStartHandsItsRequestsToTheFirst) {
    // A fresh UUID gives each run a channel name of its own. The first expectation depends on
    // this, since a listener left on a fixed name could answer it.
    const QString channel =
        QStringLiteral("orvelo-test-") + QUuid::createUuid().toString(QUuid::Id128);
    EXPECT_FALSE(HandOverRequest(channel, {EKind::Find, "1"})); // nobody listens yet
    TLaunchServer server(channel, nullptr);
    ASSERT_TRUE(server.IsListening());
    QList<RLaunchRequest> arrived;
    QObject::connect(&server, &TLaunchServer::RequestArrived,
                     [&arrived](const RLaunchRequest &request) { arrived.append(request); });
    // Written while the first is busy (no events run): read once it is free.
    EXPECT_TRUE(HandOverRequest(channel, {EKind::Find, "2241-1007010"}));
    EXPECT_TRUE(HandOverRequest(channel, {EKind::Open, "102/5/3"}));
    // Delivery needs the event loop. At most 50 rounds of 20 ms limit the wait to about a second,
    // so a lost request fails the comparison below instead of hanging the test. The order of
    // arrival is compared too.
    for (int i = 0; i < 50 && arrived.size() < 2; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(arrived,
              (QList<RLaunchRequest>{{EKind::Find, "2241-1007010"}, {EKind::Open, "102/5/3"}}));
}

class LaunchRequests : public DemoCatalogue {
protected:
    void SetUp() override {
        DemoCatalogue::SetUp();
        Open();
    }
    int32_t SelectedAssembly() const {
        const QTreeWidgetItem *item = Window->AssemblyTree()->selectedItems().value(0);
        // 0 stands for no selection, so a comparison with a real id fails instead of following a
        // null item.
        return item != nullptr ? TfrmMain::ItemId(item) : 0;
    }
};

TEST_F(LaunchRequests, OpenGoesToTheAssemblyOfTheModelWithTheLabelsRow) {
    Window->ApplyLaunchRequest({EKind::Open, "102/5/3"});
    EXPECT_EQ(Window->Session().Model(), 102);
    EXPECT_EQ(SelectedAssembly(), 5);
    EXPECT_EQ(SelectedRowCaption().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(HighlightedLabels(), QStringList{"3"});
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(LaunchRequests, AWrongOpenIsToldClearly) {
    const struct {
        const char *value;
        const char *message;
    } cases[] = {
        {"102", "Неверный адрес узла «102»: нужно МОДЕЛЬ/УЗЕЛ или МОДЕЛЬ/УЗЕЛ/ПОЗИЦИЯ."},
        {"999/5", "Модели 999 нет в этом каталоге."},
        {"101/99999", "Узла 99999 нет в модели 101."},
    };
    for (const auto &c : cases) {
        Messages.clear();
        Window->ApplyLaunchRequest({EKind::Open, QString::fromUtf8(c.value)});
        EXPECT_EQ(Messages, QStringList{QString::fromUtf8(c.message)}) << c.value;
    }
    // None of the refused requests may change the model, not even the one that names model 999.
    EXPECT_EQ(Window->Session().Model(), 101);
}

TEST_F(LaunchRequests, FindOpensTheSearchWithTheNumberAndARequestMeanwhileWaits) {
    TfrmFind *find = Window->FindWindow();
    QString typed;
    int results = 0;
    int32_t shownWhileOpen = -1;
    // The search runs before the window shows: act once it is shown.
    QTimer poll;
    // The call with the Find request returns only after the search window closes, so the steps in
    // between run from this timer. The lambda writes to locals by reference, which outlive the
    // call, and stops the timer first so that it acts once.
    QObject::connect(&poll, &QTimer::timeout, find, [&] {
        if (!find->isVisible()) {
            return;
        }
        poll.stop();
        typed = find->FindEdit()->text();
        results = find->ResultList()->topLevelItemCount();
        Window->ApplyLaunchRequest({EKind::Open, "101/5"}); // waits for the search to close
        shownWhileOpen = SelectedAssembly();
        find->close();
    });
    poll.start(10);
    Window->ApplyLaunchRequest({EKind::Find, "2241-100701"});
    EXPECT_EQ(typed, QStringLiteral("2241-100701"));
    EXPECT_GT(results, 0);
    EXPECT_NE(shownWhileOpen, 5);
    // The waiting request may need events after the search has closed, so the loop runs up to 50
    // rounds and ends early once assembly 5 is selected.
    for (int i = 0; i < 50 && SelectedAssembly() != 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(SelectedAssembly(), 5);
}

} // namespace
