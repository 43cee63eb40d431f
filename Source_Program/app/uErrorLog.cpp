/*
 * Writes messages to one log file per day and builds the text that describes an exception.
 * ExceptionText gets the message out of a caught exception, and ExceptionMessage puts the path and
 * class of the object concerned in front of it. WriteProgramLog tries the program's folder first
 * and the user's folder only when that fails.
 */
#include "uErrorLog.h"

#include "platform.h"
#include "uUtils.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QStringList>

QString LogFileName(const QDate &date) {
    // 7 March 2024 gives "07032024.log", so sorting by name does not sort by date.
    return date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".log");
}

QString LogLine(const QDateTime &time, const QString &message) {
    return time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" : ") + message +
           QStringLiteral("\r\n");
}

bool WriteLog(const QString &logFolder, const QString &message) {
    const QString folder = ToNativePath(logFolder);
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(folder)) {
        return false;
    }
    // Read once, so that around midnight the date in the line still matches the file's name.
    const QDateTime now = QDateTime::currentDateTime();
    QFile file(QDir(folder).filePath(LogFileName(now.date())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    // write() gives -1 on failure.
    return file.write(LogLine(now, message).toUtf8()) >= 0;
}

QString UserLogFolder() {
    // The backslashes are left to WriteLog, which passes the folder through ToNativePath.
    return AddTrailingBackslash(GetSpecialFolder(kAppDataFolder)) + QStringLiteral("orvelo\\log");
}

bool WriteProgramLog(const QString &programFolder, const QString &message) {
    return WriteLog(AddTrailingBackslash(programFolder) + QStringLiteral("log"), message) ||
           WriteLog(UserLogFolder(), message);
}

QString ComponentPath(const QObject *object) {
    QStringList names;
    for (const QObject *o = object; o != nullptr; o = o->parent()) {
        // An unnamed object leaves an empty place, as in "main..list".
        names.prepend(o->objectName());
    }
    return names.join(u'.');
}

// Qt names the parts it makes inside a control "qt_..." or leaves them
// unnamed; every object a description makes carries its section's name.
const QObject *NamedObject(const QObject *object) {
    const QObject *o = object;
    // Stops at the topmost object even if it is unnamed, so only a null object gives null.
    while (o != nullptr && o->parent() != nullptr &&
           (o->objectName().isEmpty() || o->objectName().startsWith(QStringLiteral("qt_")))) {
        o = o->parent();
    }
    return o;
}

QString ExceptionMessage(const QObject *object, const QString &what) {
    QString inside;
    // A null object leaves the path and class out, giving " /AppException=[text]"; otherwise it
    // reads like " /AppException=[main.list; TSkListView; text]".
    if (const QObject *sender = NamedObject(object)) {
        inside = ComponentPath(sender) + QStringLiteral("; ") +
                 QLatin1String(sender->metaObject()->className()) + QStringLiteral("; ");
    }
    return QStringLiteral(" /AppException=[") + inside + what + u']';
}

QString ExceptionText(const std::exception_ptr &error) {
    try {
        // Rethrowing is the way to reach the type behind an exception_ptr; the pointer must not be
        // null.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}
