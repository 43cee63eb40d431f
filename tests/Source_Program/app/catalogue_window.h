#pragma once

// The real main window, offscreen, on a catalogue a test writes itself, with
// the built interface. Configuration and per-user data stay in the test's
// folder, which is the program folder.

#include "catalog_writer.h"
#include "uMain.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class CatalogueWindowTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Writes the catalogue, opens it and shows the window.
    void OpenWindow(const catalog::Catalogue &catalogue);
    // Every line the program wrote to its log.
    QString Log() const;

    QTemporaryDir Dir;
    QString SavedFolder;
    QStringList Messages; // every message box shown, in order
    std::unique_ptr<TfrmMain> Window;
};
