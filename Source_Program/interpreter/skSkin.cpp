/*
 * TSkSkin keeps a registry of skin files, each loaded once into a TSkThemeLink that holds a ready
 * style sheet. While loading, the pictures named in the sheet are written to a temporary folder
 * and their references rewritten, because Qt reads them from disk. LinkTo then gives the sheet to
 * a control.
 */
#include "skSkin.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "skUtils.h"
#include "uUtils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>

namespace {

// A file name for the cache that cannot leave the folder.
QString CacheFileName(int index, const QString &resource) {
    QString safe = ExtractFileName(resource);
    for (QChar &ch : safe) {
        if (!ch.isLetterOrNumber() && ch != u'.' && ch != u'-' && ch != u'_') {
            ch = u'_';
        }
    }
    // The index keeps pictures of the same name from different folders apart: index 3 with "img/a
    // b.png" gives "3_a_b.png".
    return QString::number(index) + u'_' + safe;
}

// Writes every picture the sheet names that the archive or the disk holds to
// the cache folder and points the sheet there.
QString ExtractPictures(const QString &sheet, const QString &cacheFolder) {
    // Group 1 is the name without quotes and surrounding blanks, so url( "a.png" ) yields a.png.
    static const QRegularExpression kUrl(QStringLiteral(R"(url\(\s*["']?([^"')]+?)["']?\s*\))"));
    int index = 0;
    return ReplaceMatches(sheet, kUrl, [&](const QRegularExpressionMatch &match) {
        const QString resource = match.captured(1);
        // Without a folder, or for a picture that cannot be found, the reference stays exactly as
        // written and no index is used up.
        if (cacheFolder.isEmpty() || !ResourceExists(resource)) {
            return match.captured(0);
        }
        const QString file = QDir(cacheFolder).filePath(CacheFileName(index++, resource));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(OpenMember(resource)->data());
        }
        return QStringLiteral("url(\"%1\")").arg(file);
    });
}

} // namespace

TSkThemeLink::TSkThemeLink(const QString &path, const QString &cacheFolder) {
    // A missing file leaves the style sheet empty, yet AddSkin still registers the link.
    if (ResourceExists(path)) {
        styleSheet = ExtractPictures(FromCp1251(OpenMember(path)->data()), cacheFolder);
    }
}

void TSkThemeLink::LinkTo(QWidget *control) const {
    control->setStyleSheet(styleSheet);
}

bool TSkSkin::AddSkin(const QString &path) {
    // Skins are told apart by file name alone, in any letter case: "a/x.skin" and "b/X.skin" count
    // as one, and the second is refused.
    if (path.isEmpty() || FindSkin(path) != nullptr) {
        return false;
    }
    if (cache == nullptr) {
        // Created with the first skin and shared by all. QTemporaryDir deletes the folder when
        // destroyed, so it has to live as long as the sheets pointing into it.
        cache = std::make_unique<QTemporaryDir>();
    }
    const QString folder = cache->isValid() ? cache->path() : QString();
    engines.push_back({ExtractFileName(path), std::make_unique<TSkThemeLink>(path, folder)});
    return true;
}

TSkThemeLink *TSkSkin::FindSkin(const QString &path) const {
    const QString name = Cp1251Lower(ExtractFileName(path));
    for (const AExEngine &engine : engines) {
        if (Cp1251Lower(engine.Name) == name) {
            // The registry keeps ownership. The link is held by its own pointer, so its address
            // stays valid when more skins are added.
            return engine.Link.get();
        }
    }
    return nullptr;
}
