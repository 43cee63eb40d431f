/*
 * Queues archive members, writes them out as one archive and shows a pane over it whose calls to
 * the outside end up in lists. A test adds its pages and bytes first and then calls OpenPane,
 * because the archive is written from the queue at that moment. Clicks go through real mouse
 * events on the viewport, so they take the same route as a user's.
 */
#include "html_fixture.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "platform.h"

#include <QBuffer>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

QVariant TRecordingPane::loadResource(int type, const QUrl &name) {
    Asked.append(name.toString());
    return TSkHtml::loadResource(type, name);
}

void HtmlPaneTest::SetUp() {
    qputenv("ORVELO_CONFIG_DIR", Native(QStringLiteral("config")).toLocal8Bit());
}

void HtmlPaneTest::TearDown() {
    Pane.reset();
    ArchiveTest::TearDown();
}

void HtmlPaneTest::AddPage(const QString &name, const QString &html) {
    Members.append({name, ToCp1251(html), false});
}

void HtmlPaneTest::AddBytes(const QString &name, const QByteArray &bytes) {
    Members.append({name, bytes, false});
}

void HtmlPaneTest::OpenPane() {
    ASSERT_TRUE(OpenArchive(FromNativePath(WritePack(Members))));
    Pane = std::make_unique<TRecordingPane>(nullptr);
    // The handlers capture the fixture, which owns the pane, and join their arguments with bars so
    // that a test can compare one string.
    Pane->SetShellOpener([this](const QString &file, const QString &params, const QString &verb) {
        ShellCalls.append(verb + u'|' + file + u'|' + params);
    });
    Pane->SetPictureOpener([this](const QString &folder, const QString &picture) {
        Pictures.append(folder + u'|' + picture);
    });
    Pane->OnControlAction = [this](const QString &action) { Actions.append(action); };
    Pane->resize(400, 300);
    Pane->show();
}

void HtmlPaneTest::ClickLink(const QString &text) {
    const QTextCursor found = Pane->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside(Pane->document());
    // One character past the start puts the cursor inside the link, so the click does not fall on
    // its edge.
    inside.setPosition(found.selectionStart() + 1);
    const QPoint at = Pane->cursorRect(inside).center();
    QTest::mouseClick(Pane->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

QByteArray PngOf(const QColor &colour, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}
