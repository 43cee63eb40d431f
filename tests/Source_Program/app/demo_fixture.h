#pragma once

// The real main window on the demo catalogue, offscreen. The program folder
// is a folder of the test's own whose entries link to the built program
// folder's, so that the log and an "add" folder stay with the test; the
// per-user data folder (the favourites, the order) is "userdata" in it and
// the cache folder "cache".

#include "uMain.h"

#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class QTreeWidgetItem;

inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os) {
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

// Every line the program wrote to the log of its folder (native path).
QString ProgramLog(const QString &programFolder);

class DemoCatalogue : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window; tests that need an "add" folder or no catalogue
    // prepare the folder first.
    void Open(bool withCatalogue = true);
    QString ProgramFolder() const; // native path
    // The tree item of an assembly, opening its ancestors as a user would.
    QTreeWidgetItem *Item(int32_t id);
    // A mouse click on the item, as in the tree.
    void Click(QTreeWidgetItem *item);
    // Opens an assembly: its ancestors opened, then a click on it.
    void ShowAssembly(int32_t id);
    QStringList RowCaptions() const;
    QString SelectedRowCaption() const;
    QStringList HighlightedLabels() const;
    TSkSpeedButton *Mark(const QString &label) const;
    bool WorkButtonEnabled(const QString &name) const;

    QTemporaryDir Dir;
    QStringList Messages; // every message box shown, in order
    std::unique_ptr<TfrmMain> Window;
    QString SavedFolder;
};
