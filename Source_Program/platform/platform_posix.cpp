// The operating-system layer on systems without drive letters (Linux and the
// like): the registry is an INI file, the shell is the desktop's opener.

#include "platform.h"
#include "platform_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

void RunDetached(const QString &program, const QStringList &arguments) {
    QProcess::startDetached(program, arguments);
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
        if (result[i] == u'/')
            result[i] = u'\\';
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
        if (part.isEmpty())
            continue;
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
            if (match == entries.end())
                return QString();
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
    if (folderId != kAppDataFolder)
        return QString();
    return FromNativePath(UserDataFolder());
}

QString GetWindowsFolder() {
    const QString data = UserDataFolder();
    if (data.isEmpty())
        return QString();
    const QString folder = data + QStringLiteral("/orvelo");
    QDir().mkpath(folder);
    return FolderWithBackslash(folder);
}

void ShellOpen(const QString &file, const QString &params, const QString &verb) {
    Q_UNUSED(verb); // the desktop's opener knows no verbs; "edit" opens too
    if (IsUrl(file)) {
        RunDetached(QStringLiteral("xdg-open"), {file});
        return;
    }
    QString native = FindDiskFile(file);
    if (native.isEmpty())
        native = FindDiskFolder(file);
    if (native.isEmpty() && !file.contains(u'\\'))
        native = QStandardPaths::findExecutable(file);
    if (native.isEmpty())
        native = ToNativePath(file);
    const QFileInfo info(native);
    if (info.isFile() && info.isExecutable())
        RunDetached(info.absoluteFilePath(), QProcess::splitCommand(params));
    else
        RunDetached(QStringLiteral("xdg-open"), {native});
}

int GetDriveKind(const QString &drive) {
    const QStorageInfo storage(ToNativePath(drive));
    if (!storage.isValid())
        return dkUnknown;
    return DriveKindOfFileSystem(storage.fileSystemType());
}

// The desktops whose wallpaper setting is known: GNOME and those built on it.
void ApplyWallpaper(const QString &file, bool tile) {
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (!desktop.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive) || gsettings.isEmpty())
        return;
    QString native = FindDiskFile(file);
    if (native.isEmpty())
        native = ToNativePath(file);
    const QString uri = QUrl::fromLocalFile(QFileInfo(native).absoluteFilePath()).toString();
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    RunDetached(gsettings, {QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri});
    RunDetached(gsettings,
                {QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri});
    RunDetached(gsettings, {QStringLiteral("set"), schema, QStringLiteral("picture-options"),
                            tile ? QStringLiteral("wallpaper") : QStringLiteral("centered")});
}
