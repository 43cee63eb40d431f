#pragma once

// The program's error log: one file a day, "DDMMYYYY.log", in the folder
// "log" of the program folder or, where the program folder is read-only (an
// installed program), in "orvelo\log" of the per-user data folder; each line
// is stamped "DD.MM.YYYY HH:NN:SS : " and ends with CR LF. Every exception
// that reaches the application is written here and otherwise ignored.

#include <QDateTime>
#include <QString>

#include <exception>

class QObject;

// "DDMMYYYY.log" of the date.
QString LogFileName(const QDate &date);
// The stamped line, CR LF included.
QString LogLine(const QDateTime &time, const QString &message);

// Appends one line stamped with the current local time to today's file in
// the folder, creating the folder when it is missing. False, with nothing
// written, when the folder cannot be made or the file cannot be opened.
bool WriteLog(const QString &logFolder, const QString &message);
// The log folder of a read-only program folder: "orvelo\log" in the per-user
// data folder.
QString UserLogFolder();
// Appends the line to the log of the program folder, in its "log" folder
// when that can be written and in UserLogFolder() otherwise. False when
// neither takes it.
bool WriteProgramLog(const QString &programFolder, const QString &message);

// The names of the object's parents, from the outermost down to the object
// itself, joined by ".".
QString ComponentPath(const QObject *object);
// The object an error is told of: the object itself or, for a part that Qt
// made inside a control (a viewport, a scroll bar, a header), the nearest
// ancestor with a name of its own. An object without a parent is itself.
const QObject *NamedObject(const QObject *object);
// " /AppException=[path; class; message]" for an exception raised while the
// object handled an event, told of its named object (see NamedObject);
// " /AppException=[message]" without one.
QString ExceptionMessage(const QObject *sender, const QString &what);
// The text of any exception: what() of a standard one, a fixed text else.
QString ExceptionText(const std::exception_ptr &error);
