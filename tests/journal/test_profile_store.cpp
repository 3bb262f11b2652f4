// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"
#include "journal/profile_store.h"
#include "platform/failure.h"
#include "registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <deque>
#include <set>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString profileFolder = QStringLiteral("personnalisation/profil");

using Numbers = QList<int>;

Numbers range(int first, int last)
{
    Numbers numbers;
    for (int n = first; n <= last; ++n) {
        numbers.append(n);
    }
    return numbers;
}

QByteArray oldContent(int n)
{
    return "ancien profil " + QByteArray::number(n) + "\r\n";
}

// Qt Test's QVERIFY2 and QCOMPARE return only from this helper when they fail, so the calling test
// keeps running, but the failure is still recorded against it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as an empty array, so a missing profile compares unequal to
// any non-empty expected content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry under folder, hidden ones too, so a temporary file left behind shows.
std::set<QString> entriesUnder(const QString &folder)
{
    std::set<QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Paths are kept relative to folder so that snapshots taken before and after a call
        // compare equal, and so a test can add an expected new file by its relative name.
        entries.insert(QDir(folder).relativeFilePath(it.next()));
    }
    return entries;
}

// The reason is passed without a final period because the template adds one, and the path appears
// in native separators.
QString expectedMessage(const QString &absolutePath, const QString &reason)
{
    return QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2.")
        .arg(QDir::toNativeSeparators(absolutePath), reason);
}

// The real file system, except that the listed files cannot be replaced (as with a read-only attribute).
class UnreplaceableFiles final : public FileSystem
{
public:
    // The paths are compared as exact strings with those the store passes in, so they must be
    // built with profilePath on the same base.
    explicit UnreplaceableFiles(QStringList paths)
        : m_paths(std::move(paths))
    { }
    bool isFile(const QString &path) const override { return m_real->isFile(path); }
    std::optional<FileError> writeAtomically(const QString &path, const QByteArray &bytes) override
    {
        return m_real->writeAtomically(path, bytes);
    }
    std::optional<FileError> writeDurably(
        const QString &path, const QByteArray &bytes, Naming naming) override
    {
        // Only a durable write in Replace mode to a listed path is refused, with EPERM and an
        // empty message. A durable write with any other naming, and every atomic write, reaches
        // the real disk.
        if (naming == Naming::Replace && m_paths.contains(path)) {
            return FileError { EPERM, QString() };
        }
        return m_real->writeDurably(path, bytes, naming);
    }

private:
    QStringList m_paths;
    // Every call that is not refused is forwarded here, so apart from the listed files the file
    // system behaves as the disk does.
    std::shared_ptr<FileSystem> m_real = FileSystem::real();
};

// The real file system, except that every write stops short with the given error (a full disk).
class FailingWrites final : public FileSystem
{
public:
    explicit FailingWrites(FileError error)
        : m_error(std::move(error))
    { }
    bool isFile(const QString &path) const override { return m_real->isFile(path); }
    // Neither write touches the disk, so saveFailure can check that nothing was created; isFile
    // still answers from the real disk.
    std::optional<FileError> writeAtomically(const QString &, const QByteArray &) override { return m_error; }
    std::optional<FileError> writeDurably(const QString &, const QByteArray &, Naming) override
    {
        return m_error;
    }

private:
    FileError m_error;
    std::shared_ptr<FileSystem> m_real = FileSystem::real();
};

// Makes the entries "n:kind" in the profile folder: kind is folder, pipe, link (to a file outside the
// folder) or dangling (a link to a file outside that does not exist).
void makeEntries(const ProfileStore &store, const QString &outside, const QStringList &entries)
{
    for (const QString &entry : entries) {
        // The number is the text before the first colon and the kind is the rest; a number that
        // does not parse gives 0 through toInt.
        const int n = entry.section(':', 0, 0).toInt();
        const QString kind = entry.section(':', 1);
        const QString path = store.profilePath(n);
        // Link targets live in the separate outside folder, so saveBesideOtherEntries can check
        // that saving wrote nothing through a link.
        const QString target = QDir(outside).filePath(QStringLiteral("target-%1.txt").arg(n));
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "link" || kind == "dangling") {
            // Only "link" creates its target, so a "dangling" link points at a path that does not
            // exist.
            if (kind == "link") {
                writeFile(target, oldContent(n));
            }
            QVERIFY(QFile::link(target, path));
#if defined(Q_OS_UNIX)
        } else if (kind == "pipe") {
            // The named pipe with owner-only permissions takes the profile's name without being a
            // regular file or a folder.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        } else {
            // This branch also catches "pipe" where it is not compiled in, but the pipe data rows
            // exist only on Unix.
            QFAIL(qPrintable("unknown entry " + entry));
        }
    }
}

// Switches the process working directory for one scope and restores the previous one on
// destruction, including when save throws a Failure.
class CurrentDirectory
{
public:
    explicit CurrentDirectory(const QString &path)
        : m_saved(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentDirectory() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

// The journal of the example profile file, with its times.
QStringList exampleJournal()
{
    // The clock lambda takes one time per AddEvent in order, and there are eight of each; AddLine
    // takes no time. The two equal 9:02:05 entries let the final check and the check share a
    // second.
    std::deque<QTime> times { QTime(9, 0, 1), QTime(9, 0, 30), QTime(9, 0, 41), QTime(9, 1, 10),
        QTime(9, 1, 13), QTime(9, 2, 5), QTime(9, 2, 5), QTime(9, 2, 7) };
    // "%T" with no designators gives 24-hour HH:MM:SS, which matches the times in exampleBytes.
    Journal journal(
        [&times] {
            const QTime time = times.front();
            times.pop_front();
            return time;
        },
        TimeFormat(QStringLiteral("%T"), QString(), QString()));
    // Each AddEvent gives one timed line of exampleBytes, and each AddLine gives the indented
    // verdict line after the check before it.
    journal.AddEvent(JournalEvent::Start);
    journal.AddEvent(JournalEvent::Help);
    journal.AddEvent(JournalEvent::Check);
    journal.AddLine(VerdictLine::Incorrect);
    journal.AddEvent(JournalEvent::Check);
    journal.AddLine(VerdictLine::Correct);
    journal.AddEvent(JournalEvent::NewGame);
    journal.AddEvent(JournalEvent::FinalCheck);
    journal.AddEvent(JournalEvent::Check);
    journal.AddLine(VerdictLine::Empty);
    journal.AddEvent(JournalEvent::End);
    return journal.lines();
}

// Its bytes on disk: Windows-1252 ("é" is 0xE9), CR LF after every line.
const QByteArray exampleBytes = "09:00:01 - D\xE9"
                                "but\r\n"
                                "09:00:30 - Aide\r\n"
                                "09:00:41 - V\xE9"
                                "rification : \r\n"
                                "    incorrect\r\n"
                                "09:01:10 - V\xE9"
                                "rification : \r\n"
                                "    correct\r\n"
                                "09:01:13 - Nouvelle partie\r\n"
                                "09:02:05 - V\xE9"
                                "rification finale automatique\r\n"
                                "09:02:05 - V\xE9"
                                "rification : \r\n"
                                "    vide\r\n"
                                "09:02:07 - Fin\r\n";

#if defined(Q_OS_UNIX)
// Lowers this process's file size limit and ignores SIGXFSZ, so a write past the limit fails with EFBIG: a
// real failure that holds for root too. Both are put back at the end of the scope. Nothing may print to a
// file meanwhile (the test's own log could be one).
class FileSizeLimit
{
public:
    // If getrlimit or sigaction fails, nothing is changed and m_restore stays false. m_restore is
    // set before setrlimit, so the ignored signal is put back even when the limit cannot be
    // lowered.
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &m_savedLimit) != 0) {
            return;
        }
        // SIGXFSZ ends the process by default. Ignoring it makes a write past the limit return -1
        // with errno EFBIG instead.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        if (sigaction(SIGXFSZ, &ignore, &m_savedAction) != 0) {
            return;
        }
        m_restore = true;
        rlimit limit = m_savedLimit;
        limit.rlim_cur = bytes;
        // A soft limit cannot go above the hard one. When the hard limit is finite and below
        // bytes, active() stays false and the test skips.
        m_active = (m_savedLimit.rlim_max == RLIM_INFINITY || m_savedLimit.rlim_max >= bytes)
            && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_restore) {
            // The limit is raised before the old handler returns, so no write in between can raise
            // SIGXFSZ with its default action.
            setrlimit(RLIMIT_FSIZE, &m_savedLimit);
            sigaction(SIGXFSZ, &m_savedAction, nullptr);
        }
    }
    bool active() const { return m_active; }

    // Whether writing past the limit really fails with EFBIG here.
    static bool failsPastLimit(const QString &probePath, rlim_t bytes)
    {
        // With bytes = 64 each write offers 128 bytes. The first must be cut short at exactly 64
        // and the second must fail with EFBIG; anything else counts as not failing.
        const int fd = ::open(QFile::encodeName(probePath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) {
            return false;
        }
        const QByteArray data(int(bytes) * 2, 'x');
        const ssize_t first = ::write(fd, data.constData(), data.size());
        const ssize_t second = ::write(fd, data.constData(), data.size());
        // errno is read right after the second write, before close and unlink can change it.
        const bool efbig = first == ssize_t(bytes) && second == -1 && errno == EFBIG;
        ::close(fd);
        ::unlink(QFile::encodeName(probePath).constData());
        return efbig;
    }

private:
    rlimit m_savedLimit = {};
    struct sigaction m_savedAction = {};
    // Whether the destructor must put back the saved limit and signal action.
    bool m_restore = false;
    // Whether the lower soft limit was really set.
    bool m_active = false;
};
#endif

} // namespace

class ProfileStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void profilePath()
    {
        // With no base the path stays relative, so it resolves against the working directory, as
        // saveRelativeToWorkingDirectory relies on.
        QCOMPARE(
            ProfileStore().profilePath(7), QStringLiteral("personnalisation/profil/kolVUS-profil-7.txt"));
        QCOMPARE(ProfileStore(QStringLiteral("/base")).profilePath(100),
            QStringLiteral("/base/personnalisation/profil/kolVUS-profil-100.txt"));
    }

    // The rows show the rule: the lowest free name from 1 to 100. When 1 to 99 are taken and 100
    // is a regular file, 100 is reused. When 100's name is held by something else, the first free
    // number above 100 is used.
    void chooseProfileNumber_data()
    {
        QTest::addColumn<QList<int>>("files");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("expected");

        const Numbers none;
        QTest::newRow("none") << none << QStringList() << 1;
        QTest::newRow("1, 2 and 4") << Numbers { 1, 2, 4 } << QStringList() << 3;
        // Numbers 1 to 99 are taken and 100 is free, so 100 is chosen.
        QTest::newRow("1 to 99") << range(1, 99) << QStringList() << 100;
        // Number 101 plays no part while 100 is still free.
        QTest::newRow("1 to 99 and 101") << range(1, 99) + Numbers { 101 } << QStringList() << 100;
        // All hundred names are regular files, so file 100 is chosen to be replaced.
        QTest::newRow("1 to 100") << range(1, 100) << QStringList() << 100;
        // Number 1 is free, so 100 alone does not matter.
        QTest::newRow("100 alone") << Numbers { 100 } << QStringList() << 1;
        // A name borne by anything is taken, and a link is never followed.
        QTest::newRow("folder named as file 3") << Numbers { 1, 2, 4 } << QStringList { "3:folder" } << 5;
        QTest::newRow("link as file 1") << none << QStringList { "1:link" } << 2;
        QTest::newRow("dangling link as file 1") << none << QStringList { "1:dangling" } << 2;
#if defined(Q_OS_UNIX)
        QTest::newRow("pipe as file 2") << Numbers { 1 } << QStringList { "2:pipe" } << 3;
#endif
        // A folder under name 100 cannot be replaced as a file, so the search goes past 100 to
        // 101.
        QTest::newRow("folder as file 100") << range(1, 99) << QStringList { "100:folder" } << 101;
        // The dangling link still holds name 100 and 101 is taken, so 102 follows.
        QTest::newRow("dangling link as file 100, 101 taken")
            << range(1, 99) + Numbers { 101 } << QStringList { "100:dangling" } << 102;
    }

    // Choosing looks and changes nothing.
    void chooseProfileNumber()
    {
        QFETCH(QList<int>, files);
        QFETCH(QStringList, entries);
        QFETCH(int, expected);

        // Link targets go in outside, so the snapshot of dir covers only the store's own tree.
        QTemporaryDir dir;
        QTemporaryDir outside;
        QVERIFY(dir.isValid() && outside.isValid());
        QVERIFY(QDir(dir.path()).mkpath(profileFolder));
        const ProfileStore store(dir.path());
        for (int n : files) {
            writeFile(store.profilePath(n), oldContent(n));
        }
        makeEntries(store, outside.path(), entries);
        // Comparing this snapshot after the call shows that choosing created and removed nothing;
        // the loop below checks that contents are unchanged.
        const std::set<QString> before = entriesUnder(dir.path());

        QCOMPARE(store.chooseProfileNumber(), expected);

        QCOMPARE(entriesUnder(dir.path()), before);
        for (int n : files) {
            QCOMPARE(readFile(store.profilePath(n)), oldContent(n));
        }
    }

    // The journal goes to the chosen number; whatever bore another name, links and their targets
    // included, is as it was, and nothing is written outside the profile folder.
    void saveBesideOtherEntries_data()
    {
        QTest::addColumn<QList<int>>("files");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<int>>("unreplaceable");
        QTest::addColumn<int>("expected");

        const Numbers none;
        // The dangling link's name counts as taken, so the journal goes to 2 and the link is left
        // alone.
        QTest::newRow("dangling link as file 1") << none << QStringList { "1:dangling" } << none << 2;
        QTest::newRow("link as file 1") << none << QStringList { "1:link" } << none << 2;
        QTest::newRow("folder as file 1") << none << QStringList { "1:folder" } << none << 2;
        QTest::newRow("dangling link as file 100")
            << range(1, 99) << QStringList { "100:dangling" } << none << 101;
        // Replacing file 100 is refused, so the journal goes to the next free number, 101.
        QTest::newRow("file 100 unreplaceable") << range(1, 100) << QStringList() << Numbers { 100 } << 101;
        // Replacing 100 is refused and 101 is taken, so 102 is used even though 103 exists.
        QTest::newRow("file 100 unreplaceable, 101 taken")
            << range(1, 101) + Numbers { 103 } << QStringList() << Numbers { 100 } << 102;
    }

    void saveBesideOtherEntries()
    {
        QFETCH(QList<int>, files);
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, unreplaceable);
        QFETCH(int, expected);

        QTemporaryDir dir;
        QTemporaryDir outside;
        QVERIFY(dir.isValid() && outside.isValid());
        QVERIFY(QDir(dir.path()).mkpath(profileFolder));
        QStringList unreplaceablePaths;
        for (int n : unreplaceable) {
            // A plain store on the same base builds the same path strings the store under test
            // passes to its file system.
            unreplaceablePaths.append(ProfileStore(dir.path()).profilePath(n));
        }
        ProfileStore store(dir.path(), std::make_shared<UnreplaceableFiles>(unreplaceablePaths));
        for (int n : files) {
            writeFile(store.profilePath(n), oldContent(n));
        }
        makeEntries(store, outside.path(), entries);
        // The expected result is the old tree plus exactly one new file, so a leftover temporary
        // file or any extra entry fails the comparison.
        std::set<QString> expectedEntries = entriesUnder(dir.path());
        expectedEntries.insert(QDir(dir.path()).relativeFilePath(store.profilePath(expected)));
        const std::set<QString> outsideBefore = entriesUnder(outside.path());

        store.save(exampleJournal());

        QCOMPARE(readFile(store.profilePath(expected)), exampleBytes);
        // The profile must be a plain file, not content written through a link that held the name.
        QVERIFY(!QFileInfo(store.profilePath(expected)).isSymLink());
        QCOMPARE(entriesUnder(dir.path()), expectedEntries);
        // Link targets keep their content and no file appears beside them.
        QCOMPARE(entriesUnder(outside.path()), outsideBefore);
        for (int n : files) {
            QCOMPARE(readFile(store.profilePath(n)), oldContent(n));
        }
    }

    void encodeJournal_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("no line") << QStringList {} << QByteArray();
        // An empty line still ends with CR LF.
        QTest::newRow("an empty line") << QStringList { QString() } << QByteArray("\r\n");
        // The literal is split after each hex escape because a following hex digit such as "b"
        // would otherwise be read as part of the escape.
        QTest::newRow("accents") << QStringList { "Début", "àçèêëîôù" }
                                 << QByteArray("D\xE9"
                                               "but\r\n\xE0\xE7\xE8\xEA\xEB\xEE\xF4\xF9\r\n");
        // Where Windows-1252 differs from Latin-1.
        QTest::newRow("euro, oe, quote") << QStringList { "€œ’" } << QByteArray("\x80\x9C\x92\r\n");
        QTest::newRow("not in Windows-1252")
            << QStringList { "下午 1:05", "a😀b" } << QByteArray("?? 1:05\r\na?b\r\n");
        // The code points of the five undefined bytes are those bytes; other C1 controls are not written.
        QTest::newRow("C1 controls") << QStringList { QStringLiteral("\u0081\u008D\u0080\u009F") }
                                     << QByteArray("\x81\x8D??\r\n");
    }

    void encodeJournal()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, expected);

        // The static encoder and Journal::fileBytes are checked against the same expected bytes,
        // so the two must stay in step.
        QCOMPARE(ProfileStore::encodeJournal(lines), expected);

        // The journal encodes the same bytes line by line, as they are added.
        Journal journal;
        for (const QString &line : lines) {
            // AddLine with plain text adds the line as given, with no time in front.
            journal.AddLine(line);
        }
        QCOMPARE(journal.fileBytes(), expected);
    }

    void saveWritesExampleBytes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(profileFolder));
        ProfileStore store(dir.path());

        store.save(exampleJournal());

        QCOMPARE(readFile(store.profilePath(1)), exampleBytes);
        // Only file 1 is left in the profile folder, so no temporary file remains after a
        // successful save.
        QCOMPARE(entriesUnder(dir.filePath(profileFolder)), std::set<QString> { "kolVUS-profil-1.txt" });
    }

    void saveRelativeToWorkingDirectory()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(profileFolder));
        writeFile(dir.filePath(profileFolder + "/kolVUS-profil-1.txt"), oldContent(1));
        {
            // The scope ends before the check, and the check reads through an absolute path, so it
            // does not depend on the working directory.
            const CurrentDirectory current(dir.path());
            ProfileStore().save(exampleJournal());
        }
        // File 1 already existed, so writing to 2 shows that the number was also chosen relative
        // to the working directory.
        QCOMPARE(readFile(dir.filePath(profileFolder + "/kolVUS-profil-2.txt")), exampleBytes);
    }

    // Once 1 to 100 exist, the run's journal replaces file 100 and leaves the others alone.
    void saveReplacesFile100()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(profileFolder));
        ProfileStore store(dir.path());
        for (int n = 1; n <= 100; ++n) {
            writeFile(store.profilePath(n), oldContent(n));
        }

        store.save(exampleJournal());

        QCOMPARE(readFile(store.profilePath(100)), exampleBytes);
        for (int n = 1; n <= 99; ++n) {
            QCOMPARE(readFile(store.profilePath(n)), oldContent(n));
        }
        // Replacing in place leaves exactly a hundred entries, with no temporary or extra file.
        QCOMPARE(entriesUnder(dir.filePath(profileFolder)).size(), size_t(100));
    }

    void saveFailure_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");

        // The profile folder is not created here, and the store is expected to report the missing
        // folder rather than create it.
        QTest::newRow("no folder") << "no folder"
                                   << "Aucun fichier ou dossier de ce type";
        QTest::newRow("no folder, relative to the working directory")
            << "relative"
            << "Aucun fichier ou dossier de ce type";
        QTest::newRow("a file bearing the profile folder's name") << "folder is a file"
                                                                  << "N'est pas un dossier";
        // FailingWrites passes an English message, but the expected reason is French, so for
        // ENOSPC the store uses its own text.
        QTest::newRow("a write that fails midway") << "midway"
                                                   << "Aucun espace disponible sur le périphérique";
        // With errno 0 the given message "Something odd." is used, without its final period, since
        // the template adds one.
        QTest::newRow("an error without a French reason of ours") << "unknown"
                                                                  << "Something odd";
    }

    // The program stays open after these, so the message must say which file and why; and nothing may be
    // left on disk that looks like a profile.
    void saveFailure()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        std::shared_ptr<FileSystem> fileSystem;
        // Only the two FailingWrites cases get a real profile folder; "no folder" and "relative"
        // leave it absent.
        if (setup == "midway" || setup == "unknown") {
            QVERIFY(QDir(dir.path()).mkpath(profileFolder));
        }
        if (setup == "folder is a file") {
            // QFileInfo's path() is the folder's parent, which is created so that a file can take
            // the profile folder's own name.
            QVERIFY(QDir(dir.path()).mkpath(QFileInfo(profileFolder).path()));
            writeFile(dir.filePath(profileFolder), "pas un dossier");
        } else if (setup == "midway") {
            fileSystem = std::make_shared<FailingWrites>(FileError { ENOSPC, "No space left on device" });
        } else if (setup == "unknown") {
            fileSystem = std::make_shared<FailingWrites>(FileError { 0, "Something odd." });
        }
        const std::set<QString> before = entriesUnder(dir.path());

        QString message;
        QString absolutePath;
        try {
            if (setup == "relative") {
                const CurrentDirectory current(dir.path());
                // The absolute path is taken inside the scope, while the temporary directory is
                // current, because the message is expected to name it even though the store got an
                // empty base.
                absolutePath = QDir::current().absoluteFilePath(profileFolder + "/kolVUS-profil-1.txt");
                ProfileStore(QString(), fileSystem).save(exampleJournal());
            } else {
                absolutePath = QDir(dir.path()).absoluteFilePath(profileFolder + "/kolVUS-profil-1.txt");
                ProfileStore(dir.path(), fileSystem).save(exampleJournal());
            }
        } catch (const Failure &failure) {
            // If no Failure is thrown, message stays empty and the comparison below fails.
            message = failure.message();
        }

        QCOMPARE(message, expectedMessage(absolutePath, reason));
        // No partly written or temporary file may remain after the failure.
        QCOMPARE(entriesUnder(dir.path()), before);
    }

    void saveFailureAtFileSizeLimit_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("expected");

        // One file exists, so the failed save aimed at file 2 and the message must name it.
        QTest::newRow("a new file") << 1 << 2;
        // File 100 is replaced only once the whole new file is on the disk: a full disk keeps the old one.
        QTest::newRow("replacing file 100") << 100 << 100;
    }

    // A real write failure on a real disk, for root as well: the process's file size limit.
    void saveFailureAtFileSizeLimit()
    {
#if defined(Q_OS_UNIX)
        QFETCH(int, existing);
        QFETCH(int, expected);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(profileFolder));
        ProfileStore store(dir.path());
        for (int n = 1; n <= existing; ++n) {
            writeFile(store.profilePath(n), oldContent(n));
        }
        const std::set<QString> before = entriesUnder(dir.path());
        // The limit is below the size of exampleBytes, so the whole journal cannot be written
        // under it.
        const rlim_t limit = 64;
        QVERIFY(exampleBytes.size() > qsizetype(limit));

        bool limited = false;
        QString message;
        {
            // The limit lives only in this scope, so it and the signal action are restored before
            // QSKIP or QCOMPARE print anything.
            const FileSizeLimit sizeLimit(limit);
            // The test runs only if the limit was set and a probe write really stops at it with
            // EFBIG.
            limited = sizeLimit.active() && FileSizeLimit::failsPastLimit(dir.filePath("probe"), limit);
            if (limited) {
                try {
                    store.save(exampleJournal());
                } catch (const Failure &failure) {
                    message = failure.message();
                }
            }
        }
        // The skip comes after the scope, so its message is printed with the normal limit back in
        // place.
        if (!limited) {
            QSKIP("A file size limit cannot be set, or does not stop writes, here.");
        }

        QCOMPARE(message,
            expectedMessage(
                QDir(dir.path())
                    .absoluteFilePath(profileFolder + QStringLiteral("/kolVUS-profil-%1.txt").arg(expected)),
                "Fichier trop gros"));
        // The partial file written before the failure must not remain.
        QCOMPARE(entriesUnder(dir.path()), before);
        for (int n = 1; n <= existing; ++n) {
            QCOMPARE(readFile(store.profilePath(n)), oldContent(n));
        }
#else
        QSKIP("Needs a POSIX file size limit.");
#endif
    }
};

REGISTER_TEST(ProfileStoreTest);
#include "test_profile_store.moc"
