#pragma once

// The committed media fixtures, copied into a test's own folder, and waiting
// for what a player does in the background.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// The bytes of a file of the fixtures folder: "clip.webm" (1 s, 160x120,
// 25 frames a second, no sound), "gear.gif" (8 frames), "truncated.gif"
// (the first 300 bytes of gear.gif).
QByteArray MediaFixture(const QString &name);

// Lets events run until the condition holds; false when it still does not
// after the time a player is given to open a file and then some. A guard
// against a hang, not a measure of speed.
bool WaitUntil(const std::function<bool()> &condition, int milliseconds = 8000);

// A folder of files for one test, named by program paths.
class TMediaFolder {
public:
    TMediaFolder();
    // The program path of a new file with the bytes.
    QString Write(const QString &name, const QByteArray &bytes) const;
    QString Path(const QString &name) const;

private:
    QTemporaryDir dir;
};
