#pragma once

// Printing offscreen: the demo's interface resources packed into a temporary
// "interface.dat", the PDF printer setting pointing into the test's folder,
// and the poppler tools for reading what was written.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class QTextDocument;

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Path(const QString &name) const { return Dir.filePath(name); }
    // A document of the HTML as the program prints it.
    std::unique_ptr<QTextDocument> Document(const QString &html) const;
    // A page of `rows` table rows under a header row "Номер | Наименование".
    static QString TableHtml(int rows, const QString &cellText = QString());

    // Output of a poppler tool ("pdfinfo", "pdftotext") on the file.
    static QString Run(const QString &tool, const QStringList &arguments);
    static int PdfPages(const QString &pdf);
    static QString PdfPageSize(const QString &pdf);
    static QString PdfText(const QString &pdf, int page);

    QTemporaryDir Dir;
    QStringList Messages;
};
