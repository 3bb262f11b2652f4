// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"

#include "platform/directory_listing.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <sys/stat.h>

// An entry's kind, size and modification time in one call, the time as the local clock showed it.
class EntryStatusTest : public QObject
{
    Q_OBJECT

private slots:
    void kindAndSizeThroughLinks()
    {
        QTemporaryDir dir;
        const auto at = [&](const char *name) { return dir.filePath(QLatin1String(name)); };
        QFile file(at("journal.txt"));
        // "Début" is 6 bytes because é takes two bytes in UTF-8, and that is the size that the
        // file and the link must report.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("Début") == 6);
        file.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // A named pipe is neither a file nor a folder, so it must come out as EntryKind::Other
        // with size 0.
        QCOMPARE(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0600), 0);
        // The link is followed: it reports the kind and size of journal.txt.
        QVERIFY(QFile::link(at("journal.txt"), at("link")));
        // The link points to a name that was never created, so it must read as Missing, the same
        // as a name that does not exist at all.
        QVERIFY(QFile::link(at("gone"), at("broken")));

        // The expected kind and size for each name. Folders, pipes and missing entries all expect
        // size 0.
        const struct
        {
            const char *name;
            EntryKind kind;
            qint64 size;
        } cases[] = {
            { "journal.txt", EntryKind::RegularFile, 6 },
            { "link", EntryKind::RegularFile, 6 },
            { "folder", EntryKind::Folder, 0 },
            { "pipe", EntryKind::Other, 0 },
            { "broken", EntryKind::Missing, 0 },
            { "missing", EntryKind::Missing, 0 },
        };
        for (const auto &expected : cases) {
            const EntryStatus status = entryStatus(at(expected.name));
            QVERIFY2(status.kind == expected.kind, expected.name);
            QCOMPARE(status.size, expected.size);
            // A modification time is expected for every entry that exists and for none that is
            // missing.
            QCOMPARE(status.modified.isValid(), expected.kind != EntryKind::Missing);
        }
    }

    void modificationTimeAsTheLocalClockShowedIt_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QDateTime>("local");
        // 23:30 UTC in January is 00:30 the next day in Paris, so the date must move too. The 250
        // ms check that milliseconds are kept.
        QTest::newRow("winter, UTC+1") << QDateTime(QDate(2024, 1, 15), QTime(23, 30, 5, 250), Qt::UTC)
                                       << QDateTime(QDate(2024, 1, 16), QTime(0, 30, 5, 250));
        // In July Paris is two hours ahead.
        QTest::newRow("summer, UTC+2") << QDateTime(QDate(2024, 7, 1), QTime(16, 0), Qt::UTC)
                                       << QDateTime(QDate(2024, 7, 1), QTime(18, 0));
        // The clocks went forward at 01:00 UTC that day, so one second later local time has jumped
        // straight to 03:00:01.
        QTest::newRow("just after the clocks went forward") << QDateTime(
            QDate(2024, 3, 31), QTime(1, 0, 1), Qt::UTC) << QDateTime(QDate(2024, 3, 31), QTime(3, 0, 1));
    }

    void modificationTimeAsTheLocalClockShowedIt()
    {
        QFETCH(QDateTime, utc);
        QFETCH(QDateTime, local);
        // The caller's TZ is saved, along with whether it was set at all, so it can be restored or
        // unset exactly.
        const QByteArray zone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Paris");
        // tzset makes the C library reread TZ; without it the old zone could stay in use for
        // local-time conversion.
        tzset();
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("kolVUS-profil-1.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(utc, QFileDevice::FileModificationTime));
        file.close();
        const EntryStatus status = entryStatus(file.fileName());
        // TZ is restored before any QCOMPARE, because a failed comparison returns from the slot
        // and would leave Paris time in force for later tests.
        hadZone ? qputenv("TZ", zone) : qunsetenv("TZ");
        tzset();

        // Date and time are compared on their own, since QDateTime equality compares instants and
        // would pass whatever the wall-clock fields held.
        QCOMPARE(status.modified.date(), local.date());
        QCOMPARE(status.modified.time(), local.time());
        // The instant itself must also survive the conversion.
        QCOMPARE(status.modified.toMSecsSinceEpoch(), utc.toMSecsSinceEpoch());
    }
};

REGISTER_TEST(EntryStatusTest);
#include "test_entry_status.moc"
