// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/game_folder.h"
#include "registry.h"
#include "suivi/journal_folders.h"
#include "suivi/sessions/session_source.h"

#include <QTemporaryDir>
#include <QTest>

using namespace journal_folders;

class SessionSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void editionFromTheIndex_data()
    {
        // A null array means no index file is written at all, which is not the same as an index
        // with only its header.
        QTest::addColumn<QByteArray>("index"); // seances.txt; null: none
        QTest::addColumn<QString>(
            "editions"); // of the archived file 1 (4 March), then the current one (20 March)

        // The literal is split after the escape because the next letter, d, is itself a hex digit
        // and would otherwise be read as part of the escape.
        const QByteArray header = "date\t\xC3\xA9"
                                  "dition\tjournal\n";
        // Each line is matched to the journal that was saved after its start time: the 4 March
        // start goes to the archived file and the 20 March start goes to the current one.
        QTest::newRow("both noted") << header
                + "2024-03-04T09:58:30\tclasser\tkolVUS-profil-1.txt\n"
                  "2024-03-20T09:58:30\tclasser3\tkolVUS-profil-1.txt\n"
                                    << "Classer des objets|Classer 3 objets";
        // A single line at 20 March gives a name only to the current file, so the archived file's
        // edition stays empty.
        QTest::newRow("the name goes to the file saved after the start")
            << header + "2024-03-20T09:58:30\tclasser3\tkolVUS-profil-1.txt\n"
            << "|Classer 3 objets";
        // An empty journal column ties the line to no file, so neither session gets an edition.
        QTest::newRow("closed from outside: no journal") << header + "2024-03-04T09:58:30\tclasser\t\n"
                                                         << "|";
        // A start later than both save times leaves both files without an edition.
        QTest::newRow("started after both were saved")
            << header + "2024-03-21T09:00:00\tclasser\tkolVUS-profil-1.txt\n"
            << "|";
        // An unknown program code adds no name, even when its time and journal match.
        QTest::newRow("a program it does not know")
            << header + "2024-03-04T09:58:30\tclasser9\tkolVUS-profil-1.txt\n"
            << "|";
        // A text line, a date with month 13 and an empty line are all skipped, and the valid line
        // after them still names the archived file.
        QTest::newRow("damaged lines passed over") << header
                + "n'importe quoi\n2024-13-40T00:00:00\tclasser\tkolVUS-profil-1.txt\n\n"
                  "2024-03-04T09:58:30\tclasser\tkolVUS-profil-1.txt\n"
                                                   << "Classer des objets|";
        // The journal column must be a bare profile file name; a path with folders in it matches
        // nothing.
        QTest::newRow("a journal not named as a profile file")
            << header + "2024-03-04T09:58:30\tclasser\t../profil/kolVUS-profil-1.txt\n"
            << "|";
        // A CR before the LF does not stop the line from matching.
        QTest::newRow("CR LF line ends") << header + "2024-03-04T09:58:30\tclasser\tkolVUS-profil-1.txt\r\n"
                                         << "Classer des objets|";
        QTest::newRow("no index") << QByteArray() << "|";
    }

    // Both journals are profile 1, one in an archive sub-folder and one in the profile folder, so
    // only the dates tell them apart; the archived one is read first.
    void editionFromTheIndex()
    {
        QFETCH(QByteArray, index);
        QFETCH(QString, editions);

        QTemporaryDir game;
        const QString profiles = GameFolder(game.path()).profiles();
        writeJournal(GameFolder(game.path()).archives() + QStringLiteral("/2024-03-15 08-00"), 1, march(4));
        writeJournal(profiles, 1, march(20));
        if (!index.isNull()) {
            writeIndex(game.path(), index);
        }
        // The reading starts from the profile folder, yet it must also find the archive and the
        // index beside it.
        const QList<JournalSession> sessions = LearnerSessions::read(SessionSource::folder(profiles));
        QCOMPARE(sessions.size(), 2);
        QCOMPARE(sessions.at(0).edition + u'|' + sessions.at(1).edition, editions);
    }
};

REGISTER_TEST(SessionSourceTest);
#include "test_session_source.moc"
