/*
 * Reads the committed media files, writes copies into a test's own folder under program paths, and
 * waits for players while running the event loop. File failures are recorded as test failures
 * without ending the test.
 */
#include "media_fixture.h"

#include "platform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

QByteArray MediaFixture(const QString &name) {
    QFile file(QStringLiteral(MEDIA_FIXTURE_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

bool WaitUntil(const std::function<bool()> &condition, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // Players report through events, so a plain sleep would never see the condition change.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

TMediaFolder::TMediaFolder() {
    EXPECT_TRUE(dir.isValid());
}

QString TMediaFolder::Write(const QString &name, const QByteArray &bytes) const {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return Path(name);
}

QString TMediaFolder::Path(const QString &name) const {
    return FromNativePath(dir.filePath(name));
}
