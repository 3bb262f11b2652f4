// SPDX-License-Identifier: GPL-3.0-or-later
#include "classer_home.h"
#include "classroom/journal_archive.h"
#include "journal/profile_store.h"
#include "registry.h"

#include <QtTest>
#include <cerrno>

namespace {
// The archive folder expected below is named from this time down to the minute; its seconds do not
// appear in the name.
const QDateTime sessionTime(QDate(2026, 12, 17), QTime(9, 30, 12));
} // namespace

// The journals moved out of a full profile folder, and each move checked, on one disk and across two.
class JournalArchiveTest : public QObject
{
    Q_OBJECT

private slots:
    // The threshold is ninety journals: one fewer leaves everything in place, and from ninety on
    // every journal moves, none kept back.
    void archivesFromNinety_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("archived");
        QTest::newRow("89 journals stay") << 89 << false;
        QTest::newRow("90 journals are archived") << 90 << true;
        QTest::newRow("100 journals are archived") << 100 << true;
    }
    void archivesFromNinety()
    {
        QFETCH(int, count);
        QFETCH(bool, archived);
        // Besides the numbered journals, the home holds the non-journal entries and a folder named
        // like the next journal, so each case also checks that these are left alone.
        JournalHome home(count);
        const auto outcome = JournalArchive::archiveIfFull(home.folder, sessionTime);
        QCOMPARE(outcome.problem, QString());
        QCOMPARE(outcome.moved, archived ? count : 0);
        home.verifyOthersStay();
        if (!archived) {
            JournalHome::verifyJournals(home.profil, count);
            QCOMPARE(home.archives(), QStringList());
            return;
        }
        QCOMPARE(home.archives(), QStringList { QStringLiteral("2026-12-17 09-30") });
        JournalHome::verifyJournals(QDir(outcome.archive), count);
        // Zero here means no name in the profile folder still matches the journal pattern; the
        // entries numbered 0 or 07, or ending in a tilde, are not journals and stay.
        JournalHome::verifyJournals(home.profil, 0);
        // With the folder emptied, the next profile number starts again at 1.
        QCOMPARE(ProfileStore(home.folder).chooseProfileNumber(), 1);
    }

    void takenNameGetsASuffix()
    {
        JournalHome home(95);
        QDir taken(home.folder + QStringLiteral("/personnalisation/archives/2026-12-17 09-30"));
        QVERIFY(taken.mkpath(QStringLiteral(".")));
        JournalHome::write(taken.filePath(QStringLiteral("kolVUS-profil-1.txt")), 500);
        // The base name and its (2) variant are both taken, so the archive must come out as (3).
        QVERIFY(QDir().mkpath(taken.path() + QStringLiteral(" (2)")));

        const auto outcome = JournalArchive::archiveIfFull(home.folder, sessionTime);
        QCOMPARE(QFileInfo(outcome.archive).fileName(), QStringLiteral("2026-12-17 09-30 (3)"));
        JournalHome::verifyJournals(QDir(outcome.archive), 95);
        QFile earlier(taken.filePath(QStringLiteral("kolVUS-profil-1.txt")));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        // The earlier archive's journal, written with the distinct bytes of 500, is not
        // overwritten by the new archive's journal 1.
        QCOMPARE(earlier.readAll(), JournalHome::bytesOf(500));
    }

    // Should moving back fail too, the journals left in the archive are named, and none is lost.
    void failedMoveBackIsNamed()
    {
        JournalHome home(93);
        // The counter lives behind a shared pointer, so every copy of the lambda, which captures
        // by value, counts the same moves.
        auto moves = std::make_shared<int>(0);
        const auto move = [moves](const QString &from, const QString &to, QString *error) {
            // The 40th move fails, and so does the first move back (of the 39th journal moved).
            if (++*moves == 40 || *moves == 41) {
                *error = QStringLiteral("Erreur d'entrée/sortie");
                return false;
            }
            // Every other move goes through the real one, so the rest of the rollback still brings
            // journals back.
            return JournalArchive::moveFile(from, to, error);
        };
        const auto outcome = JournalArchive::archiveIfFull(home.folder, sessionTime, move);
        QCOMPARE(home.archives().size(), 1);
        const QDir archive(
            home.folder + QStringLiteral("/personnalisation/archives/") + home.archives().first());
        const QStringList stranded = archive.entryList(QDir::Files);
        // Traced: moves 1 to 39 carry journals out, the 40th fails and the rollback starts; its
        // first move fails, the following 38 bring the rest back, leaving exactly one journal in
        // the archive.
        QCOMPARE(stranded.size(), 1);
        QVERIFY2(outcome.problem.endsWith(
                     QStringLiteral(" ; restés dans l'archive : %1").arg(archive.filePath(stranded.first()))),
            qPrintable(outcome.problem));
        // Since the archive was rolled back, moved counts nothing even though one journal could
        // not return.
        QCOMPARE(outcome.moved, 0);
        // Every journal, the stranded one included, is still readable with its own bytes, in the
        // archive or in the profile folder.
        for (int n = 1; n <= 93; ++n) {
            const QString name = QStringLiteral("kolVUS-profil-%1.txt").arg(n);
            QFile journal((stranded.first() == name ? archive : home.profil).filePath(name));
            QVERIFY2(journal.open(QIODevice::ReadOnly), qPrintable(name));
            QCOMPARE(journal.readAll(), JournalHome::bytesOf(n));
        }
    }

    // A move keeps the bytes and the date, onto another disk too (an archive folder linked to a USB key),
    // and never replaces a file: then both stay as they were.
    void moveKeepsBytesAndDate_data()
    {
        QTest::addColumn<bool>("otherDisk");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same disk") << false << false;
        QTest::newRow("same disk, name taken") << false << true;
        QTest::newRow("other disk") << true << false;
        QTest::newRow("other disk, name taken") << true << true;
    }
    void moveKeepsBytesAndDate()
    {
        QFETCH(bool, otherDisk);
        QFETCH(bool, taken);
        QTemporaryDir here;
        QTemporaryDir other(QStringLiteral("/dev/shm/classer-XXXXXX"));
        // The other-disk rows need /dev/shm on a separate file system; the same-disk rows run
        // whatever it is.
        if (otherDisk && (!other.isValid() || QStorageInfo(other.path()) == QStorageInfo(here.path()))) {
            QSKIP("no second file system at /dev/shm");
        }
        const QString from = here.filePath(QStringLiteral("kolVUS-profil-7.txt"));
        const QString to = QDir(otherDisk ? other.path() : here.filePath(QStringLiteral("archive")))
                               .filePath(QStringLiteral("kolVUS-profil-7.txt"));
        QVERIFY(QDir().mkpath(QFileInfo(to).path()));
        JournalHome::write(from, 7);
        if (taken) {
            // The file already at the target carries other bytes and another date, those of 500,
            // so any overwrite would show.
            JournalHome::write(to, 500);
        }
        QString error;
        QCOMPARE(JournalArchive::moveFile(from, to, &error), !taken);
        QCOMPARE(QFileInfo::exists(from), taken);
        if (taken) {
            QCOMPARE(error, QStringLiteral("« %1 » existe déjà").arg(to));
            QFile kept(from);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), JournalHome::bytesOf(7));
        }
        QFile moved(to);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), JournalHome::bytesOf(taken ? 500 : 7));
        // The date is the source's after a move, or the earlier file's own when the name was
        // taken, so a copy across disks must carry the modification time over.
        QCOMPARE(QFileInfo(to).lastModified(), JournalHome::dateOf(taken ? 500 : 7));
    }

    // Across disks the copy, then its folder, are synced to the disk while the original is still there;
    // a sync that fails keeps the original and takes the copy away.
    void copySyncedBeforeTheOriginalGoes_data()
    {
        QTest::addColumn<int>("failingSync"); // 1 the file's, 2 its folder's, 0 none
        QTest::newRow("synced") << 0;
        QTest::newRow("the copy's sync fails") << 1;
        QTest::newRow("the folder's sync fails") << 2;
    }
    void copySyncedBeforeTheOriginalGoes()
    {
        QFETCH(int, failingSync);
        QTemporaryDir here;
        QTemporaryDir other(QStringLiteral("/dev/shm/classer-XXXXXX"));
        if (!other.isValid() || QStorageInfo(other.path()) == QStorageInfo(here.path())) {
            QSKIP("no second file system at /dev/shm");
        }
        const QString from = here.filePath(QStringLiteral("kolVUS-profil-7.txt"));
        const QString to = other.filePath(QStringLiteral("kolVUS-profil-7.txt"));
        JournalHome::write(from, 7);
        QStringList synced;
        QList<bool> originalThere;
        // The injected sync records each path in the order asked and whether the original still
        // existed at that moment, and fails the call whose position equals failingSync.
        const auto sync = [&](const QString &path) -> std::optional<FileError> {
            synced << path;
            originalThere << QFileInfo::exists(from);
            if (synced.size() == failingSync) {
                return FileError { EIO, {} };
            }
            return std::nullopt;
        };
        QString error;
        const bool moved = JournalArchive::moveFileSyncing(from, to, &error, sync);
        QStringList expected { to, other.path() };
        if (failingSync != 0) {
            // A failing sync stops the sequence: with failingSync 1 only the copy was synced, and
            // with 2 the copy and then its folder.
            expected = expected.mid(0, failingSync);
        }
        QCOMPARE(synced, expected);
        // At every sync the original was still there, so it is never removed before the copy is on
        // the disk.
        QCOMPARE(originalThere, QList<bool>(expected.size(), true));
        QCOMPARE(moved, failingSync == 0);
        QCOMPARE(QFileInfo::exists(to), moved);
        // Whichever file survives holds the original bytes: the moved copy on success, the kept
        // original on failure.
        QFile original(moved ? to : from);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), JournalHome::bytesOf(7));
        if (!moved) {
            QCOMPARE(error,
                QStringLiteral(
                    "la copie dans « %1 » n'a pas pu être écrite sur le disque : Erreur d'entrée/sortie")
                    .arg(to));
        }
    }
};

REGISTER_TEST(JournalArchiveTest);
#include "test_journal_archive.moc"
