#pragma once

// The program's two ways to print a document, installed as the entry points
// of skUtils (ShowPrintPreview, PrintWithDialog) so that the controls below
// this library can print without depending on it.

class QTextDocument;
class QWidget;

// Opens the preview modally over the owner, unless the user cancels its
// first rendering. It opens without a printer too: "Сохранить в PDF" needs
// none, and printing then says "Принтер не найден".
void PreviewDocument(QWidget *owner, const QTextDocument &document);
// The system print dialog (page range allowed), then one job; with the PDF
// printer setting the file is written without a dialog.
void PrintDocumentWithDialog(const QTextDocument &document);

// Makes skUtils' entry points call the two above.
void InstallPrintEntryPoints();
