// SPDX-License-Identifier: GPL-3.0-or-later
#include "classer_home.h"
#include "classroom/journal_archive.h"
#include "classroom/session_index.h"
#include "file_size_limit.h"
#include "registry.h"

#include <QtTest>

// What the launcher writes into a game folder, refused by a full disk, is said in French, never in the
// system's English.
class FullDiskTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row names the write that meets a full disk and the exact French text expected: the
    // copy's text is the bare reason, while the index's names the file through %1.
    void failuresAreSaidInFrench_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("said"); // %1: the path concerned
        QTest::newRow("archive copy onto a full disk")
            << QStringLiteral("copy") << QStringLiteral("Fichier trop gros");
        QTest::newRow("session index on a full disk") << QStringLiteral(
            "index") << QStringLiteral("« %1 » n'a pas pu être complété : Fichier trop gros");
    }
    void failuresAreSaidInFrench()
    {
        QFETCH(QString, failure);
        QFETCH(QString, said);
        JournalHome home(0);
        QString error;
        QString path;
        if (failure == QLatin1String("copy")) {
            // A folder under /dev/shm counts only when it lies on another file system than the
            // home, so that the move must copy the bytes rather than rename; otherwise the row is
            // skipped.
            QTemporaryDir other(QStringLiteral("/dev/shm/classer-XXXXXX"));
            if (!other.isValid() || QStorageInfo(other.path()) == QStorageInfo(home.dir.path())) {
                QSKIP("no second file system at /dev/shm");
            }
            const QString from = home.profil.filePath(QStringLiteral("kolVUS-profil-5.txt"));
            // Journal 9 holds its line ten times, at 18 bytes each, so 180 bytes, far above the 16
            // given to the limit below.
            JournalHome::write(from, 9);
            const FileSizeLimit limit(16);
            QVERIFY(!JournalArchive::moveFile(
                from, other.filePath(QStringLiteral("kolVUS-profil-5.txt")), &error));
        } else {
            path = SessionIndex::path(home.folder);
            JournalHome::write(path, 9);
            const FileSizeLimit limit(16);
            const QDateTime started(QDate(2026, 12, 17), QTime(9, 30, 12));
            QVERIFY(!SessionIndex::append(home.folder, started, QStringLiteral("classer"), {}, &error));
        }
        // Only the index row fills in %1, with its path; the copy row leaves path empty and
        // compares the text as it is.
        QCOMPARE(error, said.contains(QLatin1String("%1")) ? said.arg(path) : said);
    }
};

REGISTER_TEST(FullDiskTest);
#include "test_full_disk.moc"
