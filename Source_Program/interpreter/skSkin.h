#pragma once

// Skins. A skin file is a Qt style sheet read through the archive; controls
// and windows pick their part of it by their theme object (the dynamic
// property "skin"). Pictures the sheet names with url() are taken from the
// archive and written to a cache folder, since style sheets read only files.

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class QWidget;

// One skin file, read once.
class TSkThemeLink final {
public:
    // Reads the sheet when the resource exists; an empty sheet otherwise.
    // Pictures go to cacheFolder.
    TSkThemeLink(const QString &path, const QString &cacheFolder);

    // Gives the control (and everything inside it) this skin.
    void LinkTo(QWidget *control) const;

private:
    QString styleSheet;
};

// The skin files registered for one window, by bare file name.
class TSkSkin final {
public:
    struct AExEngine {
        QString Name; // bare file name, as given
        std::unique_ptr<TSkThemeLink> Link;
    };

    // False for an empty path or one whose bare file name (any case) is
    // registered; otherwise reads the file and registers it.
    bool AddSkin(const QString &path);
    // The link of the bare file name of path (any case), or none.
    TSkThemeLink *FindSkin(const QString &path) const;

private:
    std::vector<AExEngine> engines;
    std::unique_ptr<QTemporaryDir> cache; // pictures of the sheets; made on first use
};
