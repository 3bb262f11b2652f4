// SPDX-License-Identifier: GPL-3.0-or-later
#include "classer_home.h"
#include "classroom/journal_archive.h"
#include "classroom/learner_store.h"
#include "classroom/session_index.h"
#include "fixture.h"
#include "launcher/launch.h"
#include "registry.h"

#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A fixed clock returned by setup.now, so the session index lines below can be compared as exact
// text.
const QDateTime sessionTime(QDate(2026, 12, 17), QTime(9, 30, 12));
} // namespace

class LaunchTest : public QObject
{
    Q_OBJECT

private slots:
    // Whatever stops the archiving, every journal is back where it was and the game starts all the same.
    void failureLeavesEverythingAndStartsTheGame_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("read-only archive folder") << QStringLiteral("read-only");
        QTest::newRow("archive folder is a file") << QStringLiteral("file");
        QTest::newRow("the 40th move fails") << QStringLiteral("move");
    }
    void failureLeavesEverythingAndStartsTheGame()
    {
        QFETCH(QString, failure);
        // Ninety-three journals, enough that the launcher tries to archive them. verifyJournals
        // later checks that all 93 are back.
        JournalHome home(93);
        const QString archives = home.folder + QStringLiteral("/personnalisation/archives");
        LaunchSetup setup = stubSetup(home);
        if (failure == QLatin1String("read-only")) {
            QVERIFY(QDir().mkpath(archives));
            // The owner may read and enter but not write, so nothing can be created inside.
            QVERIFY(QFile::setPermissions(archives, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // Root ignores the permission bits. Write is given back before skipping so the
            // temporary folder can still be removed.
            if (::geteuid() == 0) {
                QFile::setPermissions(
                    archives, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("root writes into read-only folders");
            }
        } else if (failure == QLatin1String("file")) {
            // A plain file stands where the archive folder should be made.
            JournalHome::write(archives, 0);
        } else {
            // The counter sits behind a shared_ptr so that each copy of the std::function counts
            // the same moves. On the 40th call the move fails with a disk-full message after 39
            // journals have already moved, and those 39 must be put back.
            auto moves = std::make_shared<int>(0);
            setup.move = [moves](const QString &from, const QString &to, QString *error) {
                if (++*moves == 40) {
                    *error = QStringLiteral("Aucun espace disponible sur le périphérique");
                    return false;
                }
                // Every other call does the real move.
                return JournalArchive::moveFile(from, to, error);
            };
        }
        QStringList notes;
        setup.note = [&notes](const QString &text) { notes << text; };

        // Launch returns 0 even though archiving failed: the game is still started.
        QCOMPARE(launch(QStringLiteral("classer"), setup), 0);
        // Write access is given back so the folder can be removed afterwards.
        QFile::setPermissions(
            archives, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The failure is reported as exactly one note, in French.
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes.first().startsWith(QStringLiteral("les journaux n'ont pas été archivés")),
            qPrintable(notes.first()));
        // All journals are back in the profile folder, the other files are untouched, no archive
        // is left, and the started marker shows the stub ran in ~/Classer.
        JournalHome::verifyJournals(home.profil, 93);
        home.verifyOthersStay();
        QCOMPARE(home.archives(), QStringList());
        QVERIFY(QFileInfo::exists(home.folder + QStringLiteral("/started")));
    }

    // The reasons the launcher notes are French, never the system's English.
    void failuresAreSaidInFrench_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("said"); // %1: the path concerned, %2 the pictures folder
        QTest::newRow("demo pictures missing")
            << QStringLiteral("no demo")
            << QStringLiteral("les images de « %1 » n'ont pas pu être copiées dans « %2 » : Aucun fichier ou "
                              "dossier de ce type");
        QTest::newRow("game missing")
            << QStringLiteral("missing") << QStringLiteral("« %1 » : Aucun fichier ou dossier de ce type");
        QTest::newRow("game not a program")
            << QStringLiteral("not a program") << QStringLiteral("« %1 » : Permission non accordée");
        QTest::newRow("game killed") << QStringLiteral("killed")
                                     << QStringLiteral("« %1 » : le programme s'est arrêté brutalement");
    }
    void failuresAreSaidInFrench()
    {
        QFETCH(QString, failure);
        QFETCH(QString, said);
        // No journals, so nothing is archived and the only note is the one for the failure.
        JournalHome home(0);
        LaunchSetup setup = stubSetup(home);
        QStringList notes;
        setup.note = [&notes](const QString &text) { notes << text; };
        const QString game = QDir(setup.programsFolder).filePath(QStringLiteral("classer"));
        QString path = game;
        const QString images = home.folder + QStringLiteral("/images");
        if (failure == QLatin1String("no demo")) {
            // With the images folder gone and demoImages pointing at a folder that does not exist,
            // the pictures cannot be copied. The game still starts, so launch returns 0.
            QVERIFY(QDir(images).removeRecursively());
            path = setup.demoImages = home.dir.filePath(QStringLiteral("missing"));
            QCOMPARE(launch(QStringLiteral("classer"), setup), 0);
        } else {
            if (failure == QLatin1String("missing")) {
                // Each of the next three rows breaks the game itself, and launch returns -1: the
                // file is missing, has no execute bit, or is a script that kills itself with
                // SIGKILL.
                QVERIFY(QFile::remove(game));
            } else if (failure == QLatin1String("not a program")) {
                QVERIFY(QFile::setPermissions(game, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            } else {
                QFile killed(game);
                QVERIFY(killed.open(QIODevice::WriteOnly | QIODevice::Truncate));
                killed.write("#!/bin/sh\nkill -9 $$\n");
            }
            QCOMPARE(launch(QStringLiteral("classer"), setup), -1);
        }
        // Rows with %2 get the demo path and the images folder. The others get the game's path.
        if (said.contains(QLatin1String("%2"))) {
            said = said.arg(path, images);
        } else if (said.contains(QLatin1String("%1"))) {
            said = said.arg(path);
        }
        // Exactly one note, and its whole text must match.
        QCOMPARE(notes, QStringList { said });
    }

    // A learner's folder must be a real folder of ~/Classer: a link (to a folder elsewhere, to another
    // learner's), a file or a broken link in its place is named in the error box, and nothing is started
    // nor written anywhere.
    void learnerFolderThatIsNoFolderIsRefused_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("reason"); // %1 the learner's folder, %2 ~/Classer
        const QString link = QStringLiteral("« %1 » est un lien, et non un vrai dossier de « %2 »");
        QTest::newRow("link to a folder elsewhere") << QStringLiteral("elsewhere") << link;
        QTest::newRow("link to another learner's folder") << QStringLiteral("eleve-1") << link;
        QTest::newRow("broken link") << QStringLiteral("nowhere") << link;
        QTest::newRow("file") << QString() << QStringLiteral("« %1 » n'est pas un dossier");
    }
    void learnerFolderThatIsNoFolderIsRefused()
    {
        QFETCH(QString, replacement);
        QFETCH(QString, reason);
        JournalHome home(0);
        LearnerStore store(home.folder);
        // add returns an empty string on success. Tom is the second learner, index 1.
        QCOMPARE(store.add(QStringLiteral("Léa"), QStringLiteral("chat")), QString());
        QCOMPARE(store.add(QStringLiteral("Tom"), QStringLiteral("chat")), QString());
        const QString tom = store.folderPath(store.learners().at(1));
        const QString elsewhere = home.dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(elsewhere));
        // Tom's real folder is removed and replaced, according to the row.
        QVERIFY(QDir(tom).removeRecursively());
        if (replacement.isEmpty()) {
            JournalHome::write(tom, 0);
        } else if (replacement == QLatin1String("eleve-1")) {
            // A relative target is resolved from the link's own folder, so eleve-1 points at Léa's
            // folder beside it.
            QVERIFY(QFile::link(replacement, tom));
        } else {
            // elsewhere exists and is empty, while nowhere is never made, so that link is broken.
            QVERIFY(QFile::link(home.dir.filePath(replacement), tom));
        }
        // A listing of Léa's folder, hidden entries included, taken before launch. It is compared
        // afterwards to show nothing was written through the link.
        const QStringList lea = QDir(home.folder + QStringLiteral("/eleve-1"))
                                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        LaunchSetup setup = stubSetup(home);
        // Tom is always chosen.
        setup.choose = [](const QList<Learner> &) { return std::optional<int>(1); };
        QStringList notes;
        setup.note = [&notes](const QString &text) { notes << text; };
        ErrorRecorder box;

        QCOMPARE(launch(QStringLiteral("classer"), setup), -1);
        // The expected box text is the row's reason filled in. Link rows take Tom's folder and
        // ~/Classer, and the file row takes only Tom's folder.
        QCOMPARE(box.messages,
            QStringList { QStringLiteral("Tom ne peut pas jouer : %1. Le jeu n'a pas été lancé.")
                              .arg(reason.contains(QLatin1String("%2")) ? reason.arg(tom, home.folder)
                                                                        : reason.arg(tom)) });
        // The refusal goes only to the error box, never to the notes.
        QCOMPARE(notes, QStringList());
        // Nothing may appear behind any link. elsewhere stays empty, Léa's folder is unchanged, no
        // target is created for the broken link, and no game is started.
        QCOMPARE(
            QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(QDir(home.folder + QStringLiteral("/eleve-1"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            lea);
        QVERIFY(!QFileInfo::exists(home.dir.filePath(QStringLiteral("nowhere"))));
        QVERIFY(!QFileInfo::exists(home.folder + QStringLiteral("/started")));
    }

    // A named pipe for the learners list or a learner's session index blocks nothing: the game starts, and
    // the launcher says what it passed over.
    void pipesBlockNothing_data()
    {
        QTest::addColumn<QString>("pipe"); // under ~/Classer
        QTest::addColumn<QString>("note"); // %1 the pipe
        QTest::newRow("learners list") << QStringLiteral(
            "eleves.json") << QStringLiteral("« %1 » n'a pas pu être lu : ce n'est pas un fichier ordinaire");
        QTest::newRow("session index")
            << QStringLiteral("eleve-1/seances.txt")
            << QStringLiteral("« %1 » n'a pas pu être complété : ce n'est pas un fichier ordinaire");
    }
    void pipesBlockNothing()
    {
        QFETCH(QString, pipe);
        QFETCH(QString, note);
        JournalHome home(0);
        LearnerStore store(home.folder);
        QCOMPARE(store.add(QStringLiteral("Léa"), QStringLiteral("chat")), QString());
        const QString path = QDir(home.folder).filePath(pipe);
        // Any regular file at the path is removed first. An index that was never written simply
        // does not exist.
        QVERIFY(QFile::remove(path) || !QFileInfo::exists(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        LaunchSetup setup = stubSetup(home);
        // Léa is chosen, so in the session index row her own index is the pipe.
        setup.choose = [](const QList<Learner> &) { return std::optional<int>(0); };
        QStringList notes;
        setup.note = [&notes](const QString &text) { notes << text; };

        // The pipe is skipped, not read or written, so launch does not block and still returns 0.
        QCOMPARE(launch(QStringLiteral("classer"), setup), 0);
        QCOMPARE(notes, QStringList { note.arg(path) });
        // The started marker must sit in the pipe's folder. For the learners list that is
        // ~/Classer itself, and for the index it is Léa's folder.
        QVERIFY(QFileInfo::exists(QFileInfo(path).dir().filePath(QStringLiteral("started"))));
        // The pipe is still there and has not been replaced by a regular file.
        QVERIFY(!QFileInfo(path).isFile() && QFileInfo::exists(path));
    }

    // First use: ~/Classer is made with a copy of the demo pictures and an empty profile folder; later the
    // adult's pictures are kept, and journals under 90 stay where they are.
    void firstUseMakesTheFolder()
    {
        QTemporaryDir tmp;
        // The fixture only provides the stub programs and demo pictures. home points at an empty
        // temporary folder, so ~/Classer does not exist yet.
        JournalHome stub(0);
        LaunchSetup setup = stubSetup(stub);
        setup.home = tmp.path();
        QCOMPARE(launch(QStringLiteral("classer3"), setup), 0);
        const QDir folder(tmp.filePath(QStringLiteral("Classer")));
        // Only file names are compared, since the stub pictures all hold the same two bytes.
        QCOMPARE(QDir(folder.filePath(QStringLiteral("images"))).entryList(QDir::Files),
            QDir(setup.demoImages).entryList(QDir::Files));
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("personnalisation/profil"))).isDir());
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("started"))));

        // With a.bmp removed, a second launch leaves only b.bmp, so an existing images folder is
        // not filled again from the demo.
        QFile::remove(folder.filePath(QStringLiteral("images/a.bmp")));
        QCOMPARE(launch(QStringLiteral("classer3"), setup), 0);
        QCOMPARE(QDir(folder.filePath(QStringLiteral("images"))).entryList(QDir::Files),
            QStringList { QStringLiteral("b.bmp") });
    }

    // With learners, a choice starts the game in the learner's folder, archived first, and the session is
    // noted in its index; leaving the chooser starts nothing.
    void learnerPlaysInTheirFolder_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a learner chosen") << true;
        QTest::newRow("the adult leaves") << false;
    }
    void learnerPlaysInTheirFolder()
    {
        QFETCH(bool, chosen);
        JournalHome home(0);
        LearnerStore store(home.folder);
        for (const char *name : { "Léa", "Tom", "Inès" }) {
            QCOMPARE(store.add(QString::fromUtf8(name), QStringLiteral("chat")), QString());
        }
        const QString tom = store.folderPath(store.learners().at(1));
        const QDir tomProfil(tom + QStringLiteral("/personnalisation/profil"));
        // Journals 1 to 90 in Tom's profile folder.
        for (int n = 1; n <= 90; ++n) {
            JournalHome::write(tomProfil.filePath(QStringLiteral("kolVUS-profil-%1.txt").arg(n)), n);
        }
        LaunchSetup setup = stubSetup(home);
        QStringList offered;
        // Records the names in the order offered, then picks Tom or leaves.
        setup.choose = [&](const QList<Learner> &learners) -> std::optional<int> {
            for (const Learner &learner : learners) {
                offered << learner.name;
            }
            return chosen ? std::optional<int>(1) : std::nullopt;
        };

        QCOMPARE(launch(QStringLiteral("classer3"), setup), 0);
        QCOMPARE(
            offered, (QStringList { QStringLiteral("Léa"), QStringLiteral("Tom"), QStringLiteral("Inès") }));
        // With learners, nothing is started in ~/Classer itself.
        QVERIFY(!QFileInfo::exists(home.folder + QStringLiteral("/started")));
        QCOMPARE(QFileInfo::exists(tom + QStringLiteral("/started")), chosen);
        if (!chosen) {
            // Leaving the chooser writes no session index.
            QVERIFY(!QFileInfo::exists(SessionIndex::path(tom)));
            return;
        }
        // All 90 went into one archive folder before the game ran. The stub then found number 1
        // free (n=1, no such file) and wrote kolVUS-profil-1.txt.
        QCOMPARE(tomProfil.entryList(QDir::Files), QStringList { QStringLiteral("kolVUS-profil-1.txt") });
        const QStringList archives = QDir(tom + QStringLiteral("/personnalisation/archives"))
                                         .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(archives.size(), 1);
        JournalHome::verifyJournals(
            QDir(tom + QStringLiteral("/personnalisation/archives/") + archives.first()), 90);

        // A game closed from outside saves no journal: the index says so with an empty name.
        QCOMPARE(launch(QStringLiteral("classer"), setup), 0);
        // The index is a header plus one tab-separated line per session: time, program, and
        // journal file name. classer saves none, so its last field is empty.
        QFile index(SessionIndex::path(tom));
        QVERIFY(index.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(index.readAll()),
            QStringLiteral("date\tédition\tjournal\n"
                           "2026-12-17T09:30:12\tclasser3\tkolVUS-profil-1.txt\n"
                           "2026-12-17T09:30:12\tclasser\t\n"));

        // A game killed is a session too; a game that could not be started is none.
        const QString game = QDir(setup.programsFolder).filePath(QStringLiteral("classer"));
        QFile killed(game);
        QVERIFY(killed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A script that kills itself, so the game ends by signal.
        killed.write("#!/bin/sh\nkill -9 $$\n");
        killed.close();
        QStringList notes;
        setup.note = [&notes](const QString &text) { notes << text; };
        QCOMPARE(launch(QStringLiteral("classer"), setup), -1);
        // With the program removed, launch fails before anything starts.
        QVERIFY(QFile::remove(game));
        QCOMPARE(launch(QStringLiteral("classer"), setup), -1);
        // Each of the two failures gives one note.
        QCOMPARE(notes.size(), 2);
        // Back to the start, since the file was already read to its end above.
        QVERIFY(index.reset());
        // Two classer lines with no journal: the earlier plain run and the killed one. The program
        // that could not start adds none.
        QCOMPARE(QString::fromUtf8(index.readAll()).count(QStringLiteral("\tclasser\t\n")), 2);
    }

private:
    // Programs that only note where they were started, and two demo pictures.
    static LaunchSetup stubSetup(const JournalHome &home)
    {
        // Everything is made under the fixture's folder, with the clock fixed to sessionTime.
        LaunchSetup setup;
        setup.programsFolder = home.dir.filePath(QStringLiteral("bin"));
        setup.demoImages = home.dir.filePath(QStringLiteral("demo"));
        setup.home = home.dir.path();
        setup.now = [] { return sessionTime; };
        QDir().mkpath(setup.programsFolder);
        QDir().mkpath(setup.demoImages);
        for (const char *name : { "classer", "classer3", "classer-suivi" }) {
            const QString path = QDir(setup.programsFolder).filePath(QLatin1String(name));
            QFile program(path);
            // The classer3 script finds the first free journal number by counting up from 1 and
            // writes Fin with CRLF into it.
            program.open(QIODevice::WriteOnly);
            // classer3 also saves a journal, as the game does at FIN.
            program.write(qstrcmp(name, "classer3") != 0
                    ? "#!/bin/sh\ntouch started\n"
                    : "#!/bin/sh\ntouch started\nn=1\n"
                      "while [ -e personnalisation/profil/kolVUS-profil-$n.txt ]; do n=$((n + 1)); done\n"
                      "printf 'Fin\\r\\n' >personnalisation/profil/kolVUS-profil-$n.txt\n");
            program.close();
            // Owner read, write and execute, so launch can run the script. The failure tests later
            // take away the execute bit.
            QFile::setPermissions(
                path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        for (const char *name : { "a.bmp", "b.bmp" }) {
            QFile picture(QDir(setup.demoImages).filePath(QLatin1String(name)));
            picture.open(QIODevice::WriteOnly);
            // The pictures are only two bytes each, since only their names are checked.
            picture.write("BM");
        }
        return setup;
    }
};

REGISTER_TEST(LaunchTest);
#include "test_launch.moc"
