#pragma once

// The real main window, offscreen, on a catalogue the test writes with the
// catalogue writer and the built interface. The catalogue lies in a folder of
// the test's own, which is also the per-user data folder ("data").

#include "catalog_writer.h"
#include "uMain.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class WrittenCatalogue : public ::testing::Test {
protected:
    void TearDown() override;

    // Writes the catalogue, opens it and shows the main window on it.
    void Open(const catalog::Catalogue &catalogue);

    QTemporaryDir Dir;
    QString SavedFolder;
    QStringList Messages; // every message box shown, in order
    std::unique_ptr<TfrmMain> Window;
};
