#pragma once

// The program's toolbox of small functions for text, values, paths and files.
// Texts are QStrings holding code page 1251 characters; positions in comments
// count from 1. Paths are program paths with "\" between folders (see
// platform.h); the operating-system functions of this toolbox live in
// platform.h, included here so that one include gives them all.

#include "platform.h"

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

// A text that does not convert to the number or colour asked for. Reaches the
// application's error log; its message names the text.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message);
};

// ---- text splitting ----

// First occurrence of the separator (case-sensitive). Found: returns the text
// before it and leaves in text what follows it. Not found (or an empty
// separator): returns the whole text and leaves text empty.
QString SplitFirst(QString &text, const QString &separator);

// Searches the separator backwards, trying 0-based start positions from
// Length(text) - Length(separator) down to Length(separator) (so a one-character
// separator in the first position is not found). Found at start s: returns the
// text from 1-based position s + Length(separator) to the end (for a
// one-character separator: the separator and what follows) and keeps the first
// s characters in text. Not found: returns the whole text and empties text.
QString SplitLast(QString &text, const QString &separator);

// Text before the first occurrence of the separator, or the whole text.
QString TextBefore(const QString &text, const QString &separator);

// Takes the first count characters off text and returns them; a shorter text is
// returned whole and text becomes empty.
QString TakeChars(int count, QString &text);

// Shortens to fewer than max characters at the last blank, adding "..."; a
// text without a blank in its first max - 1 characters is cut to max - 1
// without "...". max 0, or max greater than the length, returns the text as is.
QString ShortenText(const QString &text, int max);

// Index of the first item, from start on, that contains the text (or begins
// with it when prefixOnly), compared in code page 1251 lower case; -1 when
// none does, for an empty text, an empty list or a start beyond the end.
// progress (optional) receives i + 1 after item i has been examined.
int FindInList(const QStringList &list, const QString &text, int start,
               const std::function<void(int)> &progress = {}, bool prefixOnly = false);

// Appends the name part (before the first "=") of every line of the list to
// target; a line without "=" gives an empty name.
void CopyNames(const QStringList &lines, QStringList &target);

// Removes leading and trailing blanks and control characters (codes up to 32).
QString TrimBlanks(const QString &text);

// The lines of a text; CR, LF and CR LF each end a line, and a final line end
// does not start another line.
QStringList SplitLines(const QString &text);

// The text with each match of the pattern, in order, replaced by what
// replacement makes of it; the text between the matches is kept.
QString ReplaceMatches(const QString &text, const QRegularExpression &pattern,
                       const std::function<QString(const QRegularExpressionMatch &)> &replacement);

// ---- values ----

// "true" and "1" give true, "false" and "0" give false, after trimming and in
// any case; any other text gives the default.
bool TextToBool(const QString &text, bool def);
// "1" or "0".
QString BoolToText(bool value);
bool IsEven(int value);

// The platform's integer conversion: optional blanks, an optional sign, then
// decimal digits or "$" and hexadecimal digits; the value must fit in 32 bits.
// Throws EConvertError for anything else.
int StrToInt(const QString &text);

// "#RRGGBB" (web order), "$BBGGRR" or bare "BBGGRR" (the platform's order, blue
// in the high byte) as a colour. Throws EConvertError when what follows the
// "$" is not a hexadecimal number of at most 32 bits. Only the low 24 bits
// (the colour itself) are kept.
QColor ParseColor(const QString &text);

// The first six characters, taken as pairs RR GG BB, returned as BB GG RR;
// anything after the sixth is dropped. Shorter texts come back unchanged.
QString SwapColorBytes(const QString &text);

// Applies "name*size*colour*styles" to a font and its colour. Empty fields
// leave their part alone; the size is in points (a negative size is a height
// in pixels, 0 leaves the size alone); the style letters "b", "i", "u" (any case, anywhere in
// the field) replace the style when the field is not empty. Throws
// EConvertError for a size that is not an integer or a colour that does not
// convert; the font may then be changed in the fields before.
void SetFontFromString(QFont &font, QColor &color, const QString &text);

// ---- paths ----

// Folder of the program file, with a trailing "\".
QString GetExeFolder();
// Appends "\" unless the path ends with one; an empty path stays empty.
QString AddTrailingBackslash(const QString &path);
// Drops one trailing "\".
QString RemoveTrailingBackslash(const QString &path);
// Folder part of a name, up to and including its last "\" (or the ":" of a
// drive); empty when the name has none.
QString ExtractFilePath(const QString &name);
// The name after its folder part.
QString ExtractFileName(const QString &name);
// Empty stays empty; a full path is returned as is; any other name loses one
// leading "\" and is appended to GetExeFolder.
QString ExpandExePath(const QString &name);

// Joins a relative name to a base folder (GetExeFolder when base is empty):
// "/" in the name becomes "\", and each "..\" in the name takes the base one
// folder up while what came before it in the name is dropped. An empty name
// gives an empty result; a full path is returned unchanged.
QString ExpandRelativePath(const QString &name, const QString &base);

// Drive kind of the program's own drive (GetDriveKind of the program's path).
// Callers compare with dkCdRom to withhold editing features.
int GetExeDriveKind();
