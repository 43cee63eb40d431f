#pragma once

// Where recorded pages go: the system's printer, or a PDF file (the PDF
// printer setting, or "Сохранить в PDF" in the preview). A PDF file is
// written under a temporary name beside it and renamed when complete, so a
// cancelled or failed job leaves no half file. Each request is one job.

#include "uMetafilePrinter.h"

#include <QList>
#include <QPageRanges>
#include <QPrinter>
#include <QString>

#include <memory>

// Which pages a request prints (indexes from 0 of a document of `count`).
enum class TPageChoice { All, Odd, Even };
QList<int> ChoosePages(int count, TPageChoice choice);
// The pages of ranges such as "1,3-4" (numbers from 1), in their order,
// without those beyond the count; all pages when the ranges are empty.
QList<int> PagesOfRanges(const QPageRanges &ranges, int count);

// Writes the pages as one PDF file of the metafile printer's layout. False,
// with the reason in *error, when the file could not be written or the
// progress stopped it (*error empty); the file is then unchanged.
bool WritePdfFile(const TMetafilePrinter &pages, const QString &path, const QList<int> &indexes,
                  const TPrintProgress &progress, QString *error);

// The printer the program prints to: the PDF printer setting when one is
// set, else the system's default printer; none when there is neither.
std::unique_ptr<QPrinter> MakeProgramPrinter();
// Prints the pages on the printer as one job; a printer with a PDF output
// file writes it as WritePdfFile does.
bool PrintToPrinter(const TMetafilePrinter &pages, QPrinter &printer, const QList<int> &indexes,
                    const TPrintProgress &progress, QString *error);
