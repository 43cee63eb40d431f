#pragma once

// HTML panes over a temporary archive: small pages as members, a pane shown
// offscreen, the shell replaced by a list of what it was handed.

#include "../archive/archive_fixture.h"
#include "skHTML.h"

#include <QImage>
#include <QStringList>

#include <memory>

// A pane that records every resource the browser asks it for.
class TRecordingPane final : public TSkHtml {
public:
    using TSkHtml::TSkHtml;
    QStringList Asked;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

class HtmlPaneTest : public ArchiveTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a member; texts are stored in code page 1251.
    void AddPage(const QString &name, const QString &html);
    void AddBytes(const QString &name, const QByteArray &bytes);
    // Writes the archive, opens it and shows a new 400 x 300 pane.
    void OpenPane();
    // Clicks the link whose text the page shows.
    void ClickLink(const QString &text);

    QList<RPackMember> Members;
    std::unique_ptr<TRecordingPane> Pane;
    QStringList ShellCalls; // "verb|file|parameters"
    QStringList Actions;    // what the pane fired
    QStringList Pictures;   // "folder|picture" of the picture window
};

// A picture of one colour, as PNG bytes.
QByteArray PngOf(const QColor &colour, int width = 8, int height = 8);
