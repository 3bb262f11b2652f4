// SPDX-License-Identifier: GPL-3.0-or-later
#include "classer_home.h"
#include "classroom/learner_store.h"
#include "classroom/pictograms.h"
#include "file_size_limit.h"
#include "registry.h"

#include <QtTest>
#include <sys/stat.h>

namespace {
// ~/Classer under a temporary home, with its shared picture folder.
struct Classer : ClasserHome
{
    // The Classer folder itself is made by mkpath together with its shared picture folder, which
    // each learner's images link resolves to.
    Classer() { QDir().mkpath(folder + QStringLiteral("/images")); }
};
// The machine's file system, except that writes fail (a full disk) once the first few are done.
class WritesStopping final : public FileSystem
{
public:
    // allowed is how many atomic writes pass before every later one fails as a full disk would.
    explicit WritesStopping(int allowed)
        : m_allowed(allowed)
    { }
    // Reads go to the real file system; only writes are stopped.
    bool isFile(const QString &path) const override { return m_real->isFile(path); }
    std::optional<FileError> writeAtomically(const QString &path, const QByteArray &bytes) override
    {
        // This is a post-decrement, so with 3 allowed the calls see 3, 2 and 1 and pass, the
        // fourth sees 0 and fails, and every later call sees a negative count and fails too.
        if (m_allowed-- <= 0) {
            // The message expected in the removal test ends with the French text for this error
            // number.
            return FileError { ENOSPC, {} };
        }
        return m_real->writeAtomically(path, bytes);
    }

private:
    int m_allowed;
    std::shared_ptr<FileSystem> m_real = FileSystem::real();
};

// Reads the list back through a fresh store, so it shows what is on disk rather than what a test's
// store holds; a list that fails to load gives no names.
QStringList listedNames(const QString &classerFolder)
{
    LearnerStore store(classerFolder);
    QStringList names;
    if (store.load()) {
        for (const Learner &learner : store.learners()) {
            names << learner.name;
        }
    }
    return names;
}
} // namespace

class LearnerStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Learners named alike get folders of their own; each plays on the shared pictures; the list is read
    // back.
    void addMakesAFolderPerLearner()
    {
        Classer classer;
        LearnerStore store(classer.folder);
        // The first name has spaces at both ends and doubled inside; it is stored trimmed and with
        // single spaces, equal to the second name, and still both are added.
        QCOMPARE(store.add(QStringLiteral("  Léa   Chloé "), QStringLiteral("chat")), QString());
        QCOMPARE(store.add(QStringLiteral("Léa Chloé"), QStringLiteral("poisson")), QString());
        QCOMPARE(store.learners().size(), 2);
        QCOMPARE(store.learners().at(0).name, QStringLiteral("Léa Chloé"));
        // Equal names never share a folder.
        QVERIFY(store.learners().at(0).folder != store.learners().at(1).folder);

        for (const Learner &learner : store.learners()) {
            const QDir folder(store.folderPath(learner));
            QVERIFY(QFileInfo(folder.filePath(QStringLiteral("personnalisation/profil"))).isDir());
            const QFileInfo images(folder.filePath(QStringLiteral("images")));
            QVERIFY(images.isSymLink());
            // Comparing canonical paths checks that the link resolves to the shared pictures,
            // whatever form its target was written in.
            QCOMPARE(images.canonicalFilePath(), QFileInfo(store.sharedImages()).canonicalFilePath());
        }

        // A second store reads the saved list, and the order, pictogram and folder name come back
        // unchanged.
        LearnerStore again(classer.folder);
        QVERIFY(again.load());
        QCOMPARE(again.learners().size(), 2);
        QCOMPARE(again.learners().at(1).name, QStringLiteral("Léa Chloé"));
        QCOMPARE(again.learners().at(1).pictogram, QStringLiteral("poisson"));
        QCOMPARE(again.learners().at(1).folder, store.learners().at(1).folder);
    }

    // A rename changes the name and pictogram only: the folder and its journals stay where they are.
    void renameMovesNothing()
    {
        Classer classer;
        LearnerStore store(classer.folder);
        QCOMPARE(store.add(QStringLiteral("Zoe"), QStringLiteral("lune")), QString());
        const QString folder = store.folderPath(store.learners().at(0));
        QFile journal(folder + QStringLiteral("/personnalisation/profil/kolVUS-profil-1.txt"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        // An empty journal is enough, since only its existence after the rename is checked.
        journal.close();

        QCOMPARE(store.change(0, QStringLiteral("Zoé-Hélène"), QStringLiteral("etoile")), QString());
        LearnerStore again(classer.folder);
        QVERIFY(again.load());
        QCOMPARE(again.learners().at(0).name, QStringLiteral("Zoé-Hélène"));
        QCOMPARE(again.learners().at(0).pictogram, QStringLiteral("etoile"));
        // The folder path is read through a fresh store after the change, so it proves what was
        // saved.
        QCOMPARE(again.folderPath(again.learners().at(0)), folder);
        QVERIFY(journal.exists());
    }

    // Removing sends the folder, journals and all, to the trash; the shared pictures stay.
    void removeSendsTheFolderToTheTrash()
    {
        Classer classer;
        LearnerStore store(classer.folder);
        QCOMPARE(store.add(QStringLiteral("Tom"), QStringLiteral("voiture")), QString());
        QCOMPARE(store.add(QStringLiteral("Inès"), QStringLiteral("soleil")), QString());
        // The learner is copied before removal, as its folder name is still needed to find it in
        // the trash.
        const Learner tom = store.learners().at(0);
        QFile journal(store.folderPath(tom) + QStringLiteral("/personnalisation/profil/kolVUS-profil-1.txt"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write("09:00:01 - D\xe9"
                      "but\r\n");
        journal.close();

        QCOMPARE(store.remove(0), QString());
        QVERIFY(!QFileInfo::exists(store.folderPath(tom)));
        // The trash entry is named after the learner's folder, and the journal written inside is
        // found under it.
        QVERIFY(QFileInfo(
            classer.trashed(tom.folder) + QStringLiteral("/personnalisation/profil/kolVUS-profil-1.txt"))
                    .isFile());
        // The shared picture folder survives the removal of a folder that linked to it.
        QVERIFY(QFileInfo(store.sharedImages()).isDir());
        LearnerStore again(classer.folder);
        QVERIFY(again.load());
        QCOMPARE(again.learners().size(), 1);
        QCOMPARE(again.learners().at(0).name, QStringLiteral("Inès"));
    }

    // When the trash refuses the folder, the list is put back; if even that cannot be written, the adult is
    // told the learner left the list though the folder stayed, never that nothing changed.
    void removalTheTrashRefuses_data()
    {
        QTest::addColumn<int>("writesAllowed");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QStringList>("listed");
        // With enough writes, only the trash fails, and the list, shortened for the removal, is
        // written back whole.
        QTest::newRow("list put back") << 100 << QStringLiteral("rien n'a changé.")
                                       << QStringList { QStringLiteral("Tom"), QStringLiteral("Inès") };
        // With three writes allowed, the two additions and the shortened list use them all, so
        // writing the list back is refused and the first learner stays off the list.
        QTest::newRow("list not put back")
            << 3
            << QStringLiteral(
                   "et la liste n'a pas pu être rétablie : « %1 » n'a pas pu être enregistré : Aucun "
                   "espace disponible sur le périphérique. L'élève n'est plus dans la liste, mais "
                   "son dossier est resté en place.")
            << QStringList { QStringLiteral("Inès") };
    }
    void removalTheTrashRefuses()
    {
        QFETCH(int, writesAllowed);
        QFETCH(QString, problem);
        QFETCH(QStringList, listed);
        Classer classer;
        LearnerStore store(classer.folder, std::make_shared<WritesStopping>(writesAllowed));
        QCOMPARE(store.add(QStringLiteral("Tom"), QStringLiteral("voiture")), QString());
        QCOMPARE(store.add(QStringLiteral("Inès"), QStringLiteral("soleil")), QString());
        const QString tom = store.folderPath(store.learners().at(0));
        // The trash is broken only after both additions, so nothing but the removal meets it.
        classer.breakTheTrash();

        const QString said = store.remove(0);
        // Only the second row's tail names a file, the list's path.
        const QString expected
            = problem.contains(QLatin1String("%1")) ? problem.arg(store.listPath()) : problem;
        // Whatever the row, the message begins with the trash refusal naming the folder and ends
        // with that row's outcome.
        QVERIFY2(said.endsWith(expected), qPrintable(said));
        QVERIFY(
            said.startsWith(QStringLiteral("Le dossier « %1 » n'a pas pu être mis à la corbeille").arg(tom)));
        // The folder is still in place in both rows.
        QVERIFY(QFileInfo(tom + QStringLiteral("/personnalisation/profil")).isDir());
        QCOMPARE(listedNames(classer.folder), listed);
        // The store's own list agrees with what is on disk.
        QCOMPARE(store.learners().size(), listed.size());
    }

    void refusedEntriesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pictogram");
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty name") << QStringLiteral("   ") << QStringLiteral("chat") << 0
                                    << QStringLiteral("Le prénom est vide.");
        // This is thirty-one characters, one more than the thirty allowed.
        QTest::newRow("name too long") << QString(31, QLatin1Char('a')) << QStringLiteral("chat") << 0
                                       << QStringLiteral("Le prénom est trop long (30 caractères au plus).");
        // A pictogram that is not one of the known names, here a path climbing out of its folder,
        // is refused.
        QTest::newRow("unknown pictogram") << QStringLiteral("Léo") << QStringLiteral("../chat") << 0
                                           << QStringLiteral("Choisissez un pictogramme.");
        // Thirty learners are added first, so this addition would be the thirty-first.
        QTest::newRow("a 31st learner")
            << QStringLiteral("Léo") << QStringLiteral("chat") << 30
            << QStringLiteral("Il y a déjà 30 élèves, le plus grand nombre possible.");
    }
    void refusedEntriesChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, pictogram);
        QFETCH(int, existing);
        QFETCH(QString, problem);
        Classer classer;
        LearnerStore store(classer.folder);
        for (int i = 0; i < existing; ++i) {
            QCOMPARE(store.add(QStringLiteral("Élève %1").arg(i), QStringLiteral("arbre")), QString());
        }
        // A snapshot of the entries in ~/Classer before the refused addition: no folder may
        // appear, and with no learner added before, not even the list file.
        const QStringList before = QDir(classer.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(store.add(name, pictogram), problem);
        QCOMPARE(store.learners().size(), existing);
        QCOMPARE(QDir(classer.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // The list file names folders; one that points outside ~/Classer is not taken.
    void editedListCannotPointElsewhere()
    {
        Classer classer;
        QFile list(classer.folder + QStringLiteral("/eleves.json"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // The first entry climbs out of ~/Classer and is dropped on load; the second, inside it,
        // is kept, so loading still succeeds.
        list.write(R"({"learners":[{"folder":"../../etc","name":"X","pictogram":"chat"},)"
                   R"({"folder":"eleve-2","name":"Lou","pictogram":"chat"}]})");
        list.close();
        LearnerStore store(classer.folder);
        QVERIFY(store.load());
        QCOMPARE(store.learners().size(), 1);
        QCOMPARE(store.learners().at(0).folder, QStringLiteral("eleve-2"));
    }

    // A list that is no regular file is never opened for reading (a pipe would block the launcher and the
    // adult's program for ever, /dev/zero fill the memory), nor one larger than any list; the store then
    // refuses changes, and the entry stays as it was.
    void hostileListIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString notRegular = QStringLiteral("ce n'est pas un fichier ordinaire");
        QTest::newRow("named pipe") << QStringLiteral("pipe") << notRegular;
        QTest::newRow("link to a named pipe") << QStringLiteral("link to pipe") << notRegular;
        QTest::newRow("link to /dev/zero") << QStringLiteral("/dev/zero") << notRegular;
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("est un dossier");
        QTest::newRow("larger than any list")
            << QStringLiteral("large") << QStringLiteral("le fichier est trop gros (plus de 1 Mo)");
    }
    void hostileListIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Classer classer;
        const QString list = classer.folder + QStringLiteral("/eleves.json");
        const QString pipe = classer.dir.filePath(QStringLiteral("pipe"));
        // The pipe is made in every row, outside ~/Classer, and only the first two rows put it or
        // a link to it in the list's place.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (kind == QLatin1String("pipe")) {
            QVERIFY(QFile::rename(pipe, list));
        } else if (kind == QLatin1String("link to pipe")) {
            QVERIFY(QFile::link(pipe, list));
        } else if (kind == QLatin1String("/dev/zero")) {
            // kind itself is the link's target here.
            QVERIFY(QFile::link(kind, list));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(list));
        } else {
            QFile large(list);
            QVERIFY(large.open(QIODevice::WriteOnly));
            large.write(R"({"learners":[{"folder":"eleve-1","name":"Lou","pictogram":"chat"}]})");
            // A valid list followed by zeros, one byte past the longest the store accepts, so that
            // the size alone is refused.
            QVERIFY(large.resize(LearnerStore::longestList + 1));
        }
        const QFileInfo before(list);
        // QDir::System makes pipes and similar special entries show up, so none could appear or
        // vanish unseen.
        const QStringList entries
            = QDir(classer.folder)
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

        LearnerStore store(classer.folder);
        QString problem;
        QVERIFY(!store.load(&problem));
        // The reason comes after the list's path in one French sentence.
        QCOMPARE(problem, QStringLiteral("« %1 » n'a pas pu être lu : %2").arg(list, reason));
        QCOMPARE(store.learners().size(), 0);
        // Any change is refused while the list cannot be read, and the refusal repeats the reading
        // problem, so the unreadable entry is never overwritten.
        QCOMPARE(store.add(QStringLiteral("Tom"), QStringLiteral("chat")),
            QStringLiteral("Rien n'a été changé, pour ne pas perdre la liste des élèves : %1.").arg(problem));
        const QFileInfo after(list);
        // The entry keeps its kind and size, and the folder has the same entries as before.
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(QDir(classer.folder)
                     .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            entries);
    }

    // A damaged list is named with a French reason, and where in the file the reading stopped.
    void damagedListIsSaidInFrench_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Two thousand opening brackets go deeper than the reader allows.
        QTest::newRow("too deeply nested")
            << QByteArray(2000, '[') << QStringLiteral("le texte est imbriqué trop profondément");
        QTest::newRow("text after the list")
            << QByteArray(R"({"learners":[]} x)") << QStringLiteral("du texte suit la fin de la liste");
        QTest::newRow("cut off in a name") << QByteArray("{\"learners\":[{\"name\":\"L")
                                           << QStringLiteral("un texte n'est pas fermé par un guillemet");
        // An empty file is not an empty list: it is damaged too.
        QTest::newRow("empty") << QByteArray() << QStringLiteral("une valeur est illisible");
    }
    void damagedListIsSaidInFrench()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Classer classer;
        QFile list(classer.folder + QStringLiteral("/eleves.json"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(bytes);
        list.close();
        LearnerStore store(classer.folder);
        QString problem;
        QVERIFY(!store.load(&problem));
        // The file name is escaped as it may hold characters special to regular expressions; the
        // offset may be any number.
        const QRegularExpression said(
            QStringLiteral("^« %1 » n'est pas une liste d'élèves lisible : %2 \\(octet "
                           "[0-9]+\\)$")
                .arg(QRegularExpression::escape(list.fileName()), reason));
        QVERIFY2(said.match(problem).hasMatch(), qPrintable(problem));
    }

    // A write cut short (a full disk) leaves the list as it was, with nothing beside it, and says why.
    void shortWriteKeepsTheList()
    {
        Classer classer;
        LearnerStore store(classer.folder);
        QCOMPARE(store.add(QStringLiteral("Tom"), QStringLiteral("voiture")), QString());
        QFile list(store.listPath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray before = list.readAll();
        list.close();
        const QStringList entries = QDir(classer.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QString said;
        {
            // The limit is eight bytes above the current list, too few for a second learner's
            // entry, and lasts only for this block so the checks below can read freely.
            const FileSizeLimit limit(rlim_t(before.size()) + 8);
            said = store.add(QStringLiteral("Inès"), QStringLiteral("soleil"));
        }
        // The refusal names the list and gives the French reason for a file grown past the limit.
        QCOMPARE(said,
            QStringLiteral("« %1 » n'a pas pu être enregistré : Fichier trop gros").arg(store.listPath()));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), before);
        // Nothing new is left in ~/Classer, neither a leftover beside the list nor the new
        // learner's folder.
        QCOMPARE(QDir(classer.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
        QCOMPARE(listedNames(classer.folder), QStringList { QStringLiteral("Tom") });
    }

    // At least sixteen pictograms, each drawn, each of its own main colour.
    void pictogramsAreDistinct()
    {
        QVERIFY(Pictograms::names().size() >= 16);
        QHash<QRgb, QString> mainColours;
        for (const QString &name : Pictograms::names()) {
            // Each pictogram is drawn at 64 pixels a side, and only fully opaque pixels are
            // counted.
            const QImage image = Pictograms::render(name, 64).toImage();
            QHash<QRgb, int> counts;
            int drawn = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor colour = image.pixelColor(x, y);
                    if (colour.alpha() == 255) {
                        ++drawn;
                        // Masking each channel with 0xE0 keeps its top three bits, so colours fall
                        // into 512 groups; for example red 200, green 30, blue 30 falls into 192,
                        // 0, 0.
                        ++counts[qRgb(colour.red() & 0xE0, colour.green() & 0xE0, colour.blue() & 0xE0)];
                    }
                }
            }
            // More than a fifth of the area, 819 of 4096 pixels, must be drawn, so no pictogram is
            // nearly blank.
            QVERIFY2(drawn > 64 * 64 / 5, qPrintable(name));
            // The main colour is the group holding the most opaque pixels.
            const QRgb main
                = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                      return a.second < b.second;
                  })->first;
            // Two pictograms may not share a main colour; the failure names the one already
            // holding it.
            QVERIFY2(!mainColours.contains(main),
                qPrintable(name + QStringLiteral(" looks like ") + mainColours.value(main)));
            mainColours.insert(main, name);
        }
    }
};

REGISTER_TEST(LearnerStoreTest);
#include "test_learner_store.moc"
