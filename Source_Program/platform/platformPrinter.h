#pragma once

// The default printer. Kept apart from platform.h because it needs the print
// support library, which the rest of the non-GUI core does without.

#include <QString>

// A PDF file that stands in for a printer: the environment variable
// ORVELO_PDF_PRINTER, else the registry value "PdfPrinter" under
// "Software\Norvik\Pelmara"; empty when neither is set.
QString GetPdfPrinterFile();

// The default printer as "name,driver,port", at most 254 characters: the PDF
// stand-in when one is set (name "PDF", port the file), else the system's
// default printer; empty when there is neither.
QString GetDefaultPrinter();

// When there is no default printer: shows the message in the program's message
// window unless it is empty, and returns true. Otherwise returns false.
bool NoPrinter(const QString &message);
