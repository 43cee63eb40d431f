/*
 * Checks the platform layer: path conversion, file lookup that ignores letter case, the registry,
 * special folders, drive kinds, the wallpaper, file lists, JPEG encoding and the starting of
 * programs. The fixture points environment variables at a fresh temporary folder before each of
 * its tests, so registry and data files land there and not in the user's own. Files are laid out
 * under native relative paths, while the functions mostly receive the program's form with
 * backslashes. The tests of program starts extend that fixture with a script that records its
 * folder and arguments, which the test then waits to read.
 */
#include "platform.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A temporary folder that also holds the registry and the per-user data folder.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        qputenv("ORVELO_CONFIG_DIR", QFile::encodeName(Dir.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("data"))));
        // Cleared so that the desktop the tests are run under has no influence on the results.
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    void TearDown() override {
        qunsetenv("ORVELO_CONFIG_DIR");
        qunsetenv("XDG_DATA_HOME");
    }

    QString Native(const QString &relative) const { return Dir.filePath(relative); }
    QString ProgramPath(const QString &relative) const { return FromNativePath(Native(relative)); }
    // Creates the folders on the way, so a path such as "adv/folder.gif/inner.gif" also makes a
    // folder with a picture's name. The file is closed when the method returns, so its bytes can
    // then be read by others.
    void Touch(const QString &relative, const QByteArray &bytes = QByteArray()) const {
        const QString path = Native(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir Dir;
};

#ifndef Q_OS_WIN
TEST(ProgramPaths, RootedAtSlashWithBackslashes) {
    // Only the leading slash stays, as the mark of a full path; the separators after it become
    // backslashes. A relative path has no such mark and is converted throughout.
    EXPECT_EQ(FromNativePath(QStringLiteral("/opt/orvelo/interface.dat")),
              u"/opt\\orvelo\\interface.dat");
    EXPECT_EQ(FromNativePath(QStringLiteral("images/a.jpg")), u"images\\a.jpg");
    EXPECT_EQ(ToNativePath(QStringLiteral("/opt\\orvelo\\a.jpg")), u"/opt/orvelo/a.jpg");
    EXPECT_TRUE(IsFullPath(QStringLiteral("/opt\\orvelo")));
    EXPECT_TRUE(IsFullPath(QStringLiteral("C:\\Prog")));
    // A leading backslash alone does not make a path full; it takes a leading slash or a drive
    // letter.
    EXPECT_FALSE(IsFullPath(QStringLiteral("\\images\\a.jpg")));
    EXPECT_FALSE(IsFullPath(QStringLiteral("images\\a.jpg")));
    EXPECT_FALSE(IsFullPath(QString()));
}
#endif

TEST(ProgramPaths, ProgramFileIsThisTest) {
    const QString file = GetProgramFile();
    EXPECT_TRUE(IsFullPath(file));
    // The path comes in the program's form and must be converted before Qt can look it up.
    EXPECT_TRUE(QFileInfo(ToNativePath(file)).isExecutable());
}

TEST_F(PlatformTest, FindsFilesIgnoringLetterCase) {
    Touch(QStringLiteral("Images/Sub/Logo.JPG"), "x");
    const QString exact = Native(QStringLiteral("Images/Sub/Logo.JPG"));
    EXPECT_EQ(FindDiskFile(ProgramPath(QStringLiteral("Images/Sub/Logo.JPG"))), exact);
    // The answer has the spelling found on the disk, not the one asked for, and this holds for the
    // folders as well as for the file name.
    EXPECT_EQ(FindDiskFile(ProgramPath(QStringLiteral("images/sub/logo.jpg"))), exact);
    EXPECT_TRUE(FileExists(ProgramPath(QStringLiteral("IMAGES/SUB/LOGO.jpg"))));
    EXPECT_FALSE(FileExists(ProgramPath(QStringLiteral("images/other/logo.jpg"))));
    // Files and folders are kept apart: a folder does not count as a file, and below a file looked
    // up as a folder gives an empty string.
    EXPECT_FALSE(FileExists(ProgramPath(QStringLiteral("images/sub"))));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_EQ(FindDiskFolder(ProgramPath(QStringLiteral("images/SUB"))),
              Native(QStringLiteral("Images/Sub")));
    EXPECT_EQ(FindDiskFolder(ProgramPath(QStringLiteral("images/sub/logo.jpg"))), u"");
}

TEST_F(PlatformTest, RelativePathsStartAtTheCurrentFolder) {
    Touch(QStringLiteral("Rel/File.txt"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    EXPECT_TRUE(FileExists(QStringLiteral("rel\\file.txt")));
    EXPECT_TRUE(FileExists(QStringLiteral("Rel\\File.txt")));
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(before);
}

TEST_F(PlatformTest, RegistryValuesRoundTripIgnoringNameCase) {
    const QString key = QStringLiteral("\\Software\\Norvik\\Test");
    EXPECT_FALSE(RegValueExists(key, QStringLiteral("pos_frmMain")));
    EXPECT_EQ(RegReadString(key, QStringLiteral("pos_frmMain")), u"");
    // Asking for absent values must not create the registry file; the first write does.
    EXPECT_FALSE(QFile::exists(Native(QStringLiteral("config/registry.ini"))));

    RegWriteString(key, QStringLiteral("pos_frmMain"), QStringLiteral("10;20;300;400;0"));
    // Semicolons, commas, equals signs and Cyrillic letters can all trip up an INI file, so the
    // two values cover them.
    RegWriteString(key, QStringLiteral("favorite_0"), QStringLiteral("Двигатель, блок=1"));
    EXPECT_TRUE(QFile::exists(Native(QStringLiteral("config/registry.ini"))));
    // The key is also found without its leading backslash and in other letter case.
    EXPECT_TRUE(
        RegValueExists(QStringLiteral("software\\NORVIK\\test"), QStringLiteral("POS_FRMMAIN")));
    EXPECT_EQ(RegReadString(key, QStringLiteral("pos_frmmain")), u"10;20;300;400;0");
    EXPECT_EQ(RegReadString(key, QStringLiteral("favorite_0")),
              QStringLiteral("Двигатель, блок=1"));
    // A value belongs to its exact key and is not visible from the parent key.
    EXPECT_FALSE(RegValueExists(QStringLiteral("Software\\Norvik"), QStringLiteral("favorite_0")));

    RegDeleteValue(key, QStringLiteral("Favorite_0"));
    EXPECT_FALSE(RegValueExists(key, QStringLiteral("favorite_0")));
    RegDeleteValue(key, QStringLiteral("favorite_0")); // absent: nothing happens
    EXPECT_TRUE(RegValueExists(key, QStringLiteral("pos_frmMain")));
}

TEST_F(PlatformTest, SpecialFolders) {
    const QString data = Native(QStringLiteral("data"));
    EXPECT_EQ(ToNativePath(GetSpecialFolder(kAppDataFolder)), data);
    // A folder number that is not supported gives an empty string.
    EXPECT_EQ(GetSpecialFolder(0x05), u"");
    const QString windows = GetWindowsFolder();
    EXPECT_TRUE(windows.endsWith(u'\\'));
    // The folder must already exist when its name is returned, since nothing here creates it. It
    // lies below the data folder and its name ends in a backslash, so a file name can be appended
    // directly.
    EXPECT_TRUE(QFileInfo(ToNativePath(windows)).isDir());
    EXPECT_TRUE(ToNativePath(windows).startsWith(data));
}

TEST(DriveKinds, FileSystemTypes) {
    EXPECT_EQ(DriveKindOfFileSystem("iso9660"), dkCdRom);
    // The type name is matched without regard to letter case.
    EXPECT_EQ(DriveKindOfFileSystem("UDF"), dkCdRom);
    EXPECT_EQ(DriveKindOfFileSystem("tmpfs"), dkRamDisk);
    EXPECT_EQ(DriveKindOfFileSystem("nfs4"), dkNetwork);
    EXPECT_EQ(DriveKindOfFileSystem("cifs"), dkNetwork);
    // Types that match no other kind, the empty name included, count as a fixed disk.
    EXPECT_EQ(DriveKindOfFileSystem("ext4"), dkFixed);
    EXPECT_EQ(DriveKindOfFileSystem(""), dkFixed);
}

TEST_F(PlatformTest, DriveKindOfPaths) {
    // The temporary folder may be on a disk, in memory or on a network, depending on the machine,
    // so only the kinds it cannot be are ruled out.
    EXPECT_NE(GetDriveKind(ProgramPath(QString())), dkUnknown);
    EXPECT_NE(GetDriveKind(ProgramPath(QString())), dkCdRom);
    EXPECT_EQ(GetDriveKind(QString()), dkUnknown);
}

TEST_F(PlatformTest, WallpaperIsRecordedInTheRegistry) {
    SetWallpaper(QStringLiteral("/tmp\\wallp.bmp"), false);
    const QString key = QString::fromLatin1(kDesktopKey);
    // The path is stored in the program's form, unconverted, and the tiling flag as the text "0"
    // or "1".
    EXPECT_EQ(RegReadString(key, QStringLiteral("Wallpaper")), u"/tmp\\wallp.bmp");
    EXPECT_EQ(RegReadString(key, QStringLiteral("TileWallpaper")), u"0");
    SetWallpaper(QStringLiteral("/tmp\\wallp.bmp"), true);
    EXPECT_EQ(RegReadString(key, QStringLiteral("TileWallpaper")), u"1");
}

TEST_F(PlatformTest, ListFilesTakesFilesOnly) {
    Touch(QStringLiteral("adv/a.gif"));
    Touch(QStringLiteral("adv/B.GIF"));
    Touch(QStringLiteral("adv/c.jpg"));
    Touch(QStringLiteral("adv/noext"));
    Touch(QStringLiteral("adv/folder.gif/inner.gif"));
    const QString folder = ProgramPath(QStringLiteral("adv"));

    // The entry already in the list must survive, which shows that ListFiles appends and does not
    // clear.
    QStringList gifs = {QStringLiteral("kept")};
    EXPECT_TRUE(ListFiles(folder, QStringLiteral("*.gif"), gifs));
    // The order of the files on disk is not relied on. Sorting goes by character code, so "B.GIF"
    // comes before "a.gif", and the paths with their leading slash or drive letter before "kept".
    gifs.sort();
    EXPECT_EQ(gifs, (QStringList{folder + QStringLiteral("\\B.GIF"),
                                 folder + QStringLiteral("\\a.gif"), QStringLiteral("kept")}));

    QStringList all;
    EXPECT_TRUE(ListFiles(folder + u'\\', QString(), all));
    // An empty mask takes every file: a.gif, B.GIF, c.jpg and noext make 4. The folder
    // "folder.gif" and the file inside it are left out, and a trailing backslash on the folder
    // does not end up doubled in the results.
    EXPECT_EQ(all.size(), 4);
    EXPECT_TRUE(all.contains(folder + QStringLiteral("\\noext")));

    QStringList none;
    EXPECT_FALSE(ListFiles(ProgramPath(QStringLiteral("missing")), QString(), none));
    EXPECT_TRUE(none.isEmpty());
}

TEST(Pictures, BitmapToJpeg) {
    EXPECT_TRUE(BitmapToJpeg(QImage(), 90).isEmpty());
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QByteArray jpeg = BitmapToJpeg(image, 90);
    // FF D8 is the marker that opens every JPEG stream.
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    QImage back;
    ASSERT_TRUE(back.loadFromData(jpeg, "JPEG"));
    EXPECT_EQ(back.size(), image.size());
    // The + 1 turns "less than" into "no larger than", because on a picture of 8 by 6 points a
    // lower quality may save nothing.
    EXPECT_LT(BitmapToJpeg(image, 5).size(), jpeg.size() + 1);
}

#ifndef Q_OS_WIN
// A program "tool.sh" that writes its working folder and its arguments to
// "out.txt", and the wait for what it wrote.
class ShellOpenTest : public PlatformTest {
protected:
    void SetUp() override {
        // The base class comes first, since it checks the temporary folder and sets the variables
        // this set-up adds to.
        PlatformTest::SetUp();
        // Keeps the file associations of the user running the tests out of the results.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Native(QStringLiteral("xdg-config"))));
        // The shell's printf repeats its format for each argument, so the folder and every
        // argument end in a bar: "/w|a b|c|". The text goes to a temporary name first and is then
        // moved, so out.txt appears only when complete and the polling reader never sees half of
        // it.
        Touch(QStringLiteral("tool.sh"), "#!/bin/sh\nprintf '%s|' \"$PWD\" \"$@\" > \"$0.tmp\"\n"
                                         "mv \"$0.tmp\" \"" +
                                             QFile::encodeName(Native(QStringLiteral("out.txt"))) +
                                             "\"\n");
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(Native(QStringLiteral("tool.sh")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Touch(QStringLiteral("work/readme.txt"), "text");
    }
    void TearDown() override {
        qunsetenv("XDG_CONFIG_HOME");
        PlatformTest::TearDown();
    }

    QString Written() const {
        const QString out = Native(QStringLiteral("out.txt"));
        QElapsedTimer waited;
        waited.start();
        // The script runs as a process of its own, so its result is polled for every 20 ms, for at
        // most 10 seconds. If it never appears, the returned string is empty and the comparison in
        // the test fails.
        while (!QFile::exists(out) && waited.elapsed() < 10000) {
            QThread::msleep(20);
        }
        QFile result(out);
        return result.open(QIODevice::ReadOnly) ? QString::fromUtf8(result.readAll()) : QString();
    }
};

TEST_F(ShellOpenTest, ProgramGetsItsParametersAndWorkingFolder) {
    // The quoted part arrives as one argument without its quotes, while the rest is split at
    // spaces: 12;rm then -rf then x.
    ShellOpen(ProgramPath(QStringLiteral("tool.sh")),
              QStringLiteral("\"page one.htm\" 12;rm -rf x"), QStringLiteral("open"),
              ProgramPath(QStringLiteral("work")));
    // Parameters reach the program as arguments, never through a shell.
    EXPECT_EQ(Written(), Native(QStringLiteral("work")) + "|page one.htm|12;rm|-rf|x|");
}

TEST_F(ShellOpenTest, DocumentGoesToItsProgramWithTheParameters) {
    // The entry under added associations is a decoy, as the default comes first. Of the two
    // defaults, missing.desktop has no file behind it, so the next one, viewer.desktop, must be
    // taken.
    Touch(QStringLiteral("xdg-config/mimeapps.list"),
          "[Added Associations]\ntext/plain=other.desktop;\n"
          "[Default Applications]\ntext/plain=missing.desktop;viewer.desktop;\n");
    // The document's native path replaces %f and the caller's parameters follow the whole command.
    // The Exec line of the second section belongs to an extra action and must not override the
    // first.
    Touch(QStringLiteral("data/applications/viewer.desktop"),
          "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" +
              QFile::encodeName(Native(QStringLiteral("tool.sh"))) +
              " --view %f\n[Desktop Action New]\nExec=never\n");
    ShellOpen(ProgramPath(QStringLiteral("work\\readme.txt")), QStringLiteral("-p 3"),
              QStringLiteral("open"), ProgramPath(QStringLiteral("work")));
    EXPECT_EQ(Written(), Native(QStringLiteral("work")) + "|--view|" +
                             Native(QStringLiteral("work/readme.txt")) + "|-p|3|");
}
#endif

} // namespace
