// The operating-system layer on systems without drive letters (Linux and the
// like): the registry is an INI file, the shell is the desktop's opener.

#include "platform.h"
#include "platform_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

QString FolderWithBackslash(const QString &nativeFolder) {
    QString folder = FromNativePath(nativeFolder);
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

QString RegistryFile() {
    const QString dir = qEnvironmentVariable("ORVELO_CONFIG_DIR");
    const QString base =
        !dir.isEmpty() ? dir
                       : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/orvelo");
    return base + QStringLiteral("/registry.ini");
}

// The per-user data folder (~/.local/share), created when missing.
QString UserDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
    }
    return folder;
}

void RunDetached(const QString &program, const QStringList &arguments,
                 const QString &workingFolder = QString()) {
    QProcess::startDetached(program, arguments, workingFolder);
}

// The value of a key in a group of a desktop entry file (the freedesktop.org
// key file syntax, which QSettings does not read); empty when absent.
QString KeyFileValue(const QString &path, const QString &group, const QString &key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return QString();
    }
    const QString header = u'[' + group + u']';
    const QString prefix = key + u'=';
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == header;
        } else if (inGroup && line.startsWith(prefix)) {
            return line.mid(prefix.size());
        }
    }
    return QString();
}

// The desktop entry of the program the desktop opens files of the type with:
// the user's choice first, then the system's, as the freedesktop.org
// association lists order them. Empty when none is set.
QString DefaultDesktopEntry(const QString &mimeType) {
    QStringList lists;
    for (const QString &dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        lists << dir + QStringLiteral("/mimeapps.list");
    }
    for (const QString &dir :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        lists << dir + QStringLiteral("/mimeapps.list") << dir + QStringLiteral("/defaults.list");
    }
    for (const QString &list : lists) {
        const QString entries =
            KeyFileValue(list, QStringLiteral("Default Applications"), mimeType);
        for (const QString &entry : entries.split(u';', Qt::SkipEmptyParts)) {
            const QString path =
                QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
            if (!path.isEmpty()) {
                return path;
            }
        }
    }
    return QString();
}

// The command line of the program associated with the file, without the
// entry's field codes ("%f", "%U", ...); empty when there is none.
QStringList AssociatedCommand(const QString &nativeFile) {
    const QString entry = DefaultDesktopEntry(QMimeDatabase().mimeTypeForFile(nativeFile).name());
    if (entry.isEmpty()) {
        return {};
    }
    QStringList command = QProcess::splitCommand(
        KeyFileValue(entry, QStringLiteral("Desktop Entry"), QStringLiteral("Exec")));
    command.removeIf(
        [](const QString &argument) { return argument.size() == 2 && argument.front() == u'%'; });
    return command;
}

bool IsUrl(const QString &file) {
    return file.contains(QStringLiteral("://")) || file.startsWith(QStringLiteral("mailto:"));
}

} // namespace

// ---- paths ----

bool IsFullPath(const QString &path) {
    return (path.size() >= 2 && path[1] == u':') || path.startsWith(u'/');
}

QString FromNativePath(const QString &path) {
    QString result = path;
    for (qsizetype i = 1; i < result.size(); ++i) {
        if (result[i] == u'/') {
            result[i] = u'\\';
        }
    }
    return result;
}

QString ToNativePath(const QString &path) {
    QString result = path;
    result.replace(u'\\', u'/');
    return result;
}

QString GetProgramFile() {
    const QString file = QCoreApplication::instance()
                             ? QCoreApplication::applicationFilePath()
                             : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return FromNativePath(file);
}

// ---- disk: file systems that tell letter case apart ----

QString ResolveIgnoringCase(const QString &native) {
    const QStringList parts = native.split(u'/');
    QString resolved = native.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        if (part.isEmpty()) {
            continue;
        }
        const QString folder = resolved.isEmpty() ? QStringLiteral(".") : resolved;
        const QString glue =
            resolved.isEmpty() || resolved.endsWith(u'/') ? QString() : QStringLiteral("/");
        QString next = resolved + glue + part;
        if (part != u"." && part != u".." && !QFileInfo::exists(next)) {
            const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                               QDir::System | QDir::NoDotAndDotDot);
            const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (match == entries.end()) {
                return QString();
            }
            next = resolved + glue + *match;
        }
        resolved = next;
    }
    return resolved;
}

// ---- registry: one INI group per key path, names folded to lower case ----

std::unique_ptr<QSettings> OpenRegistryKey(const QString &key) {
    auto settings = std::make_unique<QSettings>(RegistryFile(), QSettings::IniFormat);
    const QStringList parts = key.toLower().split(u'\\', Qt::SkipEmptyParts);
    settings->beginGroup(parts.join(u'/'));
    return settings;
}

QString RegistryValueName(const QString &name) {
    return name.toLower();
}

// ---- shell and special folders ----

QString GetSpecialFolder(int folderId) {
    if (folderId != kAppDataFolder) {
        return QString();
    }
    return FromNativePath(UserDataFolder());
}

QString GetWindowsFolder() {
    const QString data = UserDataFolder();
    if (data.isEmpty()) {
        return QString();
    }
    const QString folder = data + QStringLiteral("/orvelo");
    QDir().mkpath(folder);
    return FolderWithBackslash(folder);
}

void ShellOpen(const QString &file, const QString &params, const QString &verb,
               const QString &workingFolder) {
    Q_UNUSED(verb); // the desktop's opener knows no verbs; "edit" opens too
    if (IsUrl(file)) {
        RunDetached(QStringLiteral("xdg-open"), {file});
        return;
    }
    QString native = FindDiskFile(file);
    if (native.isEmpty()) {
        native = FindDiskFolder(file);
    }
    if (native.isEmpty() && !file.contains(u'\\')) {
        native = QStandardPaths::findExecutable(file);
    }
    if (native.isEmpty()) {
        native = ToNativePath(file);
    }
    QString folder = FindDiskFolder(workingFolder);
    if (folder.isEmpty()) {
        folder = ToNativePath(workingFolder);
    }
    const QFileInfo info(native);
    const QStringList arguments = QProcess::splitCommand(params);
    if (info.isFile() && info.isExecutable()) {
        RunDetached(info.absoluteFilePath(), arguments, folder);
        return;
    }
    // The associated program takes the file and then the parameters; the
    // desktop's opener, when nothing is associated, takes the file alone.
    QStringList command = AssociatedCommand(native);
    if (command.isEmpty()) {
        RunDetached(QStringLiteral("xdg-open"), {native}, folder);
        return;
    }
    const QString program = command.takeFirst();
    RunDetached(program, command << native << arguments, folder);
}

int GetDriveKind(const QString &drive) {
    const QStorageInfo storage(ToNativePath(drive));
    if (!storage.isValid()) {
        return dkUnknown;
    }
    return DriveKindOfFileSystem(storage.fileSystemType());
}

// gsettings ends well without a session bus and stores nothing: it runs to
// its end, and the value is read back to see whether it took.
bool RunGsettings(const QString &gsettings, const QStringList &arguments, QString *output) {
    constexpr int kWaitMs = 5000;
    QProcess process;
    process.start(gsettings, arguments);
    if (!process.waitForFinished(kWaitMs) || process.exitCode() != 0) {
        process.kill();
        return false;
    }
    if (output != nullptr) {
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    return true;
}

// The desktops whose wallpaper setting is known: GNOME and those built on it.
bool ApplyWallpaper(const QString &file, bool tile) {
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (!desktop.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive) || gsettings.isEmpty()) {
        return false;
    }
    QString native = FindDiskFile(file);
    if (native.isEmpty()) {
        native = ToNativePath(file);
    }
    const QString uri = QUrl::fromLocalFile(QFileInfo(native).absoluteFilePath()).toString();
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    const QString key = QStringLiteral("picture-uri");
    RunGsettings(gsettings, {QStringLiteral("set"), schema, key, uri}, nullptr);
    RunGsettings(gsettings,
                 {QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri}, nullptr);
    RunGsettings(gsettings,
                 {QStringLiteral("set"), schema, QStringLiteral("picture-options"),
                  tile ? QStringLiteral("wallpaper") : QStringLiteral("centered")},
                 nullptr);
    QString stored;
    return RunGsettings(gsettings, {QStringLiteral("get"), schema, key}, &stored) &&
           stored.contains(uri);
}
