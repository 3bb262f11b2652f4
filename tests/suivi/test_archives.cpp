// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/game_folder.h"
#include "classroom/journal_archive.h"
#include "journal_folders.h"
#include "registry.h"
#include "suivi/reading/archive_reader.h"
#include "suivi/reading/csv_export.h"
#include "suivi/sessions/progress_chart.h"
#include "suivi/sessions/session_detail.h"
#include "suivi/sessions/session_model.h"
#include "suivi/sessions_view.h"
#include "suivi/suivi_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace journal_folders;

namespace {

// These columns are passed to cells() to compare the row number, the archive name and the date.
const QList<int> shownColumns { SessionModel::Number, SessionModel::Archive, SessionModel::Date };

// A game folder whose journals lie in its profile folder and in two archive sub-folders, their dates
// interleaved: a file copied into the first archive by hand is newer than some of the second's.
class ArchivedFolder
{
public:
    // Resulting dates: the first archive holds 4, 6 and 13 March, the second holds 12 and 15
    // March, and the profile folder holds 20 and 21 March.
    ArchivedFolder()
    {
        const QString first = archives() + QStringLiteral("/2024-03-11 08-30");
        const QString second = archives() + QStringLiteral("/2024-03-18 08-30");
        writeJournal(first, 1, march(4));
        writeJournal(first, 2, march(6));
        writeJournal(first, 3, march(13));
        writeJournal(second, 1, march(12));
        writeJournal(second, 2, march(15));
        writeJournal(profiles(), 1, march(20));
        writeJournal(profiles(), 2, march(21));
        // Neither a file that is not a journal nor a folder deeper in the archives is read.
        QFile notes(second + QStringLiteral("/notes.txt"));
        // Opening the file for writing creates it empty.
        QVERIFY(notes.open(QIODevice::WriteOnly));
        // At 1 March, profile 9 would be the first row if anything this deep were read.
        writeJournal(second + QStringLiteral("/ancien"), 9, march(1));
        // A name that is not valid UTF-8 (Latin-1 "été") hides none of the archives listed after it.
        FILE *latin1 = std::fopen((QFile::encodeName(archives()) + "/\xe9t\xe9.txt").constData(), "w");
        QVERIFY(latin1 != nullptr);
        std::fclose(latin1);
    }
    QString root() const { return m_dir.path(); }
    QString profiles() const { return m_dir.filePath(QStringLiteral("personnalisation/profil")); }
    QString archives() const { return m_dir.filePath(QStringLiteral("personnalisation/archives")); }

private:
    // The folder and everything written into it are removed with the fixture.
    QTemporaryDir m_dir;
};

} // namespace

class ArchiveReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void archivedJournalsInDateOrderMarked()
    {
        ArchivedFolder folder;
        // Taken before the window opens, so that viewing, exporting and reloading can be checked
        // for writes.
        const auto before = snapshot(folder.root());
        QTemporaryDir elsewhere;
        Seams seams;
        SuiviWindow window(seams.options(folder.profiles()));
        const SessionsView view(window);
        QVERIFY(view.read());
        window.show();

        const QAbstractItemModel *table = view.proxy;
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            rows << cells(table, row, shownColumns);
        }
        // The rows are sorted by date across all places, so file 3 of the first archive lands
        // between the second archive's 12 and 15 March; the archive cell is empty for the profile
        // folder.
        QCOMPARE(rows,
            (QStringList { "1|2024-03-11 08-30|lun. 04/03/2024", "2|2024-03-11 08-30|mer. 06/03/2024",
                "1|2024-03-18 08-30|mar. 12/03/2024", "3|2024-03-11 08-30|mer. 13/03/2024",
                "2|2024-03-18 08-30|ven. 15/03/2024", "1||mer. 20/03/2024", "2||jeu. 21/03/2024" }));
        // The Archive column is shown once any session comes from an archive.
        QVERIFY(!view.table->isColumnHidden(SessionModel::Archive));
        // Only the seven journals count: notes.txt, the file in the deeper folder and the
        // odd-named file are not among them.
        QVERIFY2(window.statusBar()->currentMessage().startsWith(
                     QStringLiteral("7 séances lues (5 fichiers dans les archives).")),
            qPrintable(window.statusBar()->currentMessage()));
        QVERIFY(window.statusBar()->findChildren<QProgressBar *>().isEmpty());
        QCOMPARE(view.chart->categories().size(), 7);

        // Row 3 is the 13 March session, profile 3 of the first archive.
        view.table->selectRow(3);
        QVERIFY2(view.detail->heading()->text().contains(
                     QStringLiteral("kolVUS-profil-3.txt, archive « 2024-03-11 08-30 »")),
            qPrintable(view.detail->heading()->text()));

        // The export keeps its earlier columns and gains the archive at the end.
        seams.saveAnswer = elsewhere.filePath(QStringLiteral("suivi.csv"));
        QVERIFY(view.page->exportCsv());
        QFile file(seams.saveAnswer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = csvLines(file.readAll());
        // The header plus seven rows.
        QCOMPARE(lines.size(), 8);
        QVERIFY(lines.at(0).startsWith(QStringLiteral("Fichier;Date;Heure de début;")));
        QVERIFY(lines.at(0).endsWith(QStringLiteral(";Terminée par FIN;Remarque;Archive;Élève;Édition")));
        // After the archive name come the learner and edition fields, which stay empty here.
        QCOMPARE(lines.at(1),
            QStringLiteral("kolVUS-profil-1.txt;04/03/"
                           "2024;09:59:00;10:00:00;0:01:00;1;1;1;0;0;0;oui;;2024-03-11 08-30;;"));
        QVERIFY(lines.at(4).startsWith(QStringLiteral("kolVUS-profil-3.txt;13/03/2024;")));
        QVERIFY(lines.at(4).endsWith(QStringLiteral(";oui;;2024-03-11 08-30;;")));
        QVERIFY(lines.at(7).startsWith(QStringLiteral("kolVUS-profil-2.txt;21/03/2024;")));
        // A profile-folder row leaves the archive, learner and edition fields empty.
        QVERIFY(lines.at(7).endsWith(QStringLiteral(";oui;;;;")));

        view.page->reload();
        QVERIFY(view.read());
        QCOMPARE(view.proxy->rowCount(), 7);
        QVERIFY(seams.errors.isEmpty());
        // Reloading finds the same seven sessions and still writes nothing.
        QVERIFY(snapshot(folder.root()) == before);
    }

    // The folder the launcher archives into is the one the window reads, under the name it gives.
    void readsWhatTheLauncherArchived()
    {
        QTemporaryDir game;
        const QString profiles = GameFolder(game.path()).profiles();
        // Going from the profile folder back to its game folder must lead to the same archives
        // folder that the launcher uses.
        QCOMPARE(GameFolder::ofProfiles(profiles).archives(), GameFolder(game.path()).archives());
        for (int n = 1; n <= JournalArchive::threshold; ++n) {
            // The journals are written one hour apart, and exactly enough of them to make the
            // archive full.
            writeJournal(profiles, n, march(1).addSecs(3600 * n));
        }
        Seams seams;
        SuiviWindow window(seams.options(profiles));
        const SessionsView view(window);
        QVERIFY(view.read());
        QCOMPARE(view.proxy->rowCount(), JournalArchive::threshold);
        // With nothing archived yet, the Archive column stays hidden.
        QVERIFY(view.table->isColumnHidden(SessionModel::Archive)); // nothing archived yet

        const auto outcome
            = JournalArchive::archiveIfFull(game.path(), QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
        QCOMPARE(outcome.moved, JournalArchive::threshold);
        // A new journal 1 is written after archiving, so the same number appears both in the
        // archive and in the profile folder.
        writeJournal(profiles, 1, march(20));
        view.page->reload();
        QVERIFY(view.read());

        const QAbstractItemModel *table = view.proxy;
        QCOMPARE(table->rowCount(), JournalArchive::threshold + 1);
        QCOMPARE(cells(table, 0, shownColumns), QStringLiteral("1|2026-12-17 09-30|ven. 01/03/2024"));
        // The expected number 90 ties this check to a threshold of 90.
        QCOMPARE(cells(table, JournalArchive::threshold - 1, shownColumns),
            QStringLiteral("90|2026-12-17 09-30|mar. 05/03/2024"));
        // The new current file comes last, with an empty archive cell.
        QCOMPARE(cells(table, JournalArchive::threshold, shownColumns), QStringLiteral("1||mer. 20/03/2024"));
        QVERIFY(!view.table->isColumnHidden(SessionModel::Archive));
    }

    // One budget for the folder and its archives: what it leaves out is the oldest, listed with a note.
    void budgetReachesIntoTheArchives()
    {
        ArchivedFolder folder;
        // The budget below is six times the size of one journal.
        const qint64 size = QFileInfo(folder.profiles() + QStringLiteral("/kolVUS-profil-1.txt")).size();
        QList<std::pair<int, int>> steps;
        const QList<JournalSession> sessions
            = JournalReader::readPlaces(JournalReader::withArchives(folder.profiles()),
                JournalReader::defaultMaxBytes, 6 * size, [&](int done, int total) {
                    // Each call records how far the reading has come, so the number and the last
                    // value of the steps can be checked.
                    steps << std::pair { done, total };
                });
        QCOMPARE(sessions.size(), 7);
        // The oldest journal, from the first archive, is the one left out: it is still listed,
        // marked unreadable, with its archive and a note.
        QVERIFY(!sessions.at(0).readable);
        QCOMPARE(sessions.at(0).archive, QStringLiteral("2024-03-11 08-30"));
        QVERIFY(sessions.at(0).note.startsWith(QStringLiteral("Non lu : les journaux plus récents")));
        for (qsizetype i = 1; i < sessions.size(); ++i) {
            QVERIFY(sessions.at(i).readable);
        }
        // The bar moves once a file, up to its end.
        QCOMPARE(steps.size(), 7);
        QCOMPARE(steps.constLast(), (std::pair { 7, 7 }));

        Seams seams;
        SuiviOptions options = seams.options(folder.profiles());
        // The same budget is applied through the window, whose status bar then reports the file
        // left unread.
        options.readingBytes = 6 * size;
        SuiviWindow window(options);
        const SessionsView view(window);
        QVERIFY(view.read());
        QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("1 fichier illisible")),
            qPrintable(window.statusBar()->currentMessage()));
    }
};

REGISTER_TEST(ArchiveReadingTest);
#include "test_archives.moc"
