#pragma once

// Pictures for the tests, encoded as the files and the catalogue hold them.

#include <QByteArray>
#include <QSize>

// A picture of the size filled with one colour, encoded in the format
// ("PNG", "JPEG", "BMP").
QByteArray EncodedPicture(QSize size, const char *format);
