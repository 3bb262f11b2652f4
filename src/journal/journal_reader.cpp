// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_reader.h"

#include "journal/journal_lines.h"
#include "journal/journal_quick_scan.h"
#include "journal/journal_scan.h"
#include "platform/directory_listing.h"
#include "platform/file_system.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSemaphore>
#include <QStringEncoder>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

using JournalLines::decodeUtf8;
using JournalLines::decodeWindows1252;
using JournalLines::isAsciiDigit;
using JournalScan::midnightThreshold;

namespace {

using JournalScan::Keep;

// Parses Windows-1252 bytes into session; false if they are not a journal (the problem is the session's
// note).
bool parseBytes(JournalSession &session, QByteArrayView bytes, Keep keep)
{
    std::optional<JournalScan::Result> quick;
    if (keep == Keep::Summary) {
        quick = JournalQuickScan::summary(bytes);
    }
    JournalScan::Result scanned = quick ? std::move(*quick) : JournalScan::scan(bytes, keep);
    if (!scanned.problem.isEmpty()) {
        session.note = scanned.problem;
        return false;
    }
    if (scanned.recordCount == 0) {
        session.note = scanned.cutNote.isEmpty()
            ? QStringLiteral("Le fichier ne contient aucune ligne de journal.")
            : scanned.cutNote;
        return false;
    }
    session.records = std::move(scanned.records);
    session.games = std::move(scanned.games);
    session.summary = scanned.summary;
    session.note = scanned.cutNote;
    return true;
}

// A journal saved again as UTF-8 ("Début" as "DÃ©but" to the Windows-1252 reader), read as such.
bool parseUtf8(JournalSession &session, QByteArrayView bytes, Keep keep)
{
    const auto text = decodeUtf8(bytes);
    if (!text) {
        return false;
    }
    QStringEncoder encoder("windows-1252");
    const QByteArray again = encoder.encode(*text);
    JournalSession read;
    if (encoder.hasError() || !parseBytes(read, again, keep)) {
        return false;
    }
    session.records = std::move(read.records);
    session.games = std::move(read.games);
    session.summary = read.summary;
    session.note
        = QStringLiteral("Le fichier est en UTF-8 et non en Windows-1252 : il a été réenregistré par un "
                         "autre programme.");
    if (!read.note.isEmpty()) {
        session.note += QLatin1Char(' ') + read.note;
    }
    session.utf8 = true;
    return true;
}

// parse() without the bytes, and keeping only what is asked for.
JournalSession parseContent(QByteArrayView bytes, Keep keep)
{
    JournalSession session;
    if (bytes.isEmpty()) {
        session.note = QStringLiteral("Le fichier est vide.");
        return session;
    }
    if (bytes.startsWith("\xEF\xBB\xBF") && parseUtf8(session, bytes, keep)) {
        session.readable = true;
        return session;
    }
    if (parseBytes(session, bytes, keep)) {
        session.readable = true;
        return session;
    }
    // Not a Windows-1252 journal: perhaps one saved again as UTF-8. If not, the first note stands.
    const QString note = session.note;
    if (parseUtf8(session, bytes, keep)) {
        session.readable = true;
        return session;
    }
    session.note = note;
    return session;
}

// Why a read failed, in French: taken right after the failing call, while errno still tells.
QString readProblem(const QFile &file)
{
    return frenchReason(FileError { errno, file.errorString() });
}

// What is known of a file before it is read, asked once. Plain values, so that the threads reading the
// files share nothing with the one that listed them.
struct FileFacts
{
    QString path;
    QString fileName;
    int profileNumber = 0;
    QDateTime modified;
    EntryKind kind = EntryKind::Missing; // only regular files are opened
    qint64 size = 0; // regular files only
};

FileFacts factsOf(const QString &path, const QString &fileName)
{
    const EntryStatus status = entryStatus(path);
    FileFacts facts;
    facts.path = path;
    facts.fileName = fileName;
    facts.profileNumber = JournalReader::profileNumber(fileName);
    facts.modified = status.modified;
    facts.kind = status.kind;
    facts.size = status.size;
    return facts;
}

// Reads one file; anything that goes wrong becomes the session's note.
JournalSession readOne(const FileFacts &facts, qint64 maxBytes, QByteArray &buffer, Keep keep)
{
    JournalSession session;
    session.path = facts.path;
    session.fileName = facts.fileName;
    session.profileNumber = facts.profileNumber;
    session.modified = facts.modified;
    if (facts.kind == EntryKind::Folder) {
        session.note = QStringLiteral("C'est un dossier, pas un fichier.");
        return session;
    }
    // A pipe or a device of that name would block or never end: only regular files are opened.
    if (facts.kind != EntryKind::RegularFile) {
        session.note = facts.kind == EntryKind::Other
            ? QStringLiteral("Ce n'est pas un fichier ordinaire : il n'a pas été lu.")
            : QStringLiteral("Le fichier n'existe plus.");
        return session;
    }
    session.size = facts.size;
    const auto tooLarge = [&] {
        session.note = QStringLiteral("Le fichier est trop gros pour un journal (plus de %1 Mo) : il n'a pas "
                                      "été lu.")
                           .arg(QLocale(QLocale::French).toString(double(maxBytes) / (1024 * 1024), 'f', 0));
    };
    if (session.size > maxBytes) {
        tooLarge();
        return session;
    }
    // The buffer goes from one file to the next.
    const FileRead read = readWholeFile(facts.path, buffer, session.size, maxBytes);
    if (read.error) {
        session.note = QStringLiteral("Le fichier ne peut pas être lu : %1.").arg(frenchReason(*read.error));
        return session;
    }
    if (read.length > maxBytes) {
        tooLarge();
        return session;
    }
    const qint64 length = read.length;
    JournalSession parsed = parseContent(QByteArrayView(buffer.constData(), length), keep);
    parsed.path = session.path;
    parsed.fileName = session.fileName;
    parsed.profileNumber = session.profileNumber;
    parsed.modified = session.modified;
    parsed.size = length;
    return parsed;
}

// readFile(), keeping what is asked for.
JournalSession readPath(const QString &path, qint64 maxBytes, Keep keep)
{
    const FileFacts facts = factsOf(path, QFileInfo(path).fileName());
    QByteArray buffer;
    return readOne(facts, maxBytes, buffer, keep);
}

// The threads that read a folder's files beside the calling one, kept from one reading to the next with
// their buffers: a new thread's first touch of its buffers is paid a page fault a page, and on a virtual
// machine a page fault costs some 12 µs (a millisecond for a folder of long journals).
QThreadPool &helperThreads()
{
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool; // never deleted: it may still be winding down when statics go
        threads->setExpiryTimeout(-1);
        // A few threads are enough: past that, the system's copying of the bytes is what they would wait on.
        threads->setMaxThreadCount(std::clamp(int(std::thread::hardware_concurrency()), 1, 4) - 1);
        return threads;
    }();
    return *pool;
}

// Reads the files given by `which` into sessions, on the machine's cores: once parsing is fast, reading is
// as much a matter of the system copying the bytes, which it does on the core that asks.
void readOnCores(const std::vector<FileFacts> &files, const std::vector<qsizetype> &which,
    JournalSession *sessions, qint64 maxBytes)
{
    std::atomic<std::size_t> next = 0;
    std::mutex failureLock;
    std::exception_ptr failure; // out of memory, say: thrown again on the calling thread, not lost
    const auto work = [&] {
        try {
            // Each thread's own, kept for the next folder unless a very large file made it large.
            thread_local QByteArray buffer;
            for (std::size_t k = next++; k < which.size(); k = next++) {
                // The newest session keeps its games: the window shows them first.
                const Keep keep = which[k] + 1 == qsizetype(files.size()) ? Keep::Games : Keep::Summary;
                sessions[which[k]] = readOne(files[std::size_t(which[k])], maxBytes, buffer, keep);
            }
            if (buffer.size() > 4 * 1024 * 1024) {
                buffer = QByteArray();
            }
        } catch (...) {
            next = which.size();
            const std::lock_guard lock(failureLock);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    };
    QThreadPool &helpers = helperThreads();
    // The calling thread reads too: one file needs no helper.
    const std::size_t wanted = std::min(
        std::size_t(std::max(helpers.maxThreadCount(), 0)), std::max<std::size_t>(which.size(), 1) - 1);
    QSemaphore done;
    int started = 0;
    try {
        for (; std::size_t(started) < wanted; ++started) {
            helpers.start([&] {
                work();
                done.release();
            });
        }
    } catch (...) {
        // No more helpers to be had: the ones there are will do.
    }
    work();
    done.acquire(started);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace

SessionSummary &SessionSummary::operator+=(const SessionSummary &other)
{
    duration += other.duration;
    gamesFinished += other.gamesFinished;
    checks += other.checks;
    helpClicks += other.helpClicks;
    highestHelpLevel = std::max(highestHelpLevel, other.highestHelpLevel);
    ended = ended || other.ended;
    return *this;
}

QDate JournalSession::startDate() const
{
    if (!modified.isValid()) {
        return {};
    }
    QDate end = modified.date();
    // Saved just after midnight with a last line of the evening before: the end was that evening.
    const int savedAt = modified.time().msecsSinceStartOfDay() / 1000;
    if (summary.endTime >= 0 && summary.endTime - savedAt > midnightThreshold) {
        end = end.addDays(-1);
    }
    return end.addDays(-summary.midnights);
}

QString JournalSession::text() const
{
    if (utf8) {
        return decodeUtf8(bytes).value_or(QString::fromUtf8(bytes));
    }
    return decodeWindows1252(bytes);
}

namespace JournalReader {

JournalSession parse(const QByteArray &bytes)
{
    JournalSession session = parseContent(bytes, Keep::Records);
    session.bytes = bytes;
    return session;
}

JournalSession readFile(const QString &path, qint64 maxBytes)
{
    return readPath(path, maxBytes, Keep::Summary);
}

QList<JournalGame> readGames(const JournalSession &session, qint64 maxBytes)
{
    if (!session.readable || !session.games.isEmpty() || session.path.isEmpty()) {
        return session.games;
    }
    return readPath(session.path, maxBytes, Keep::Games).games;
}

QString readText(const JournalSession &session, QString *problem, qint64 maxBytes)
{
    if (!session.bytes.isEmpty() || session.path.isEmpty()) {
        return session.text();
    }
    const QFileInfo info(session.path);
    QFile file(session.path);
    QString reason;
    if (!info.isFile()) {
        reason = QStringLiteral("Le fichier n'est plus là.");
    } else if (info.size() > maxBytes) {
        reason = QStringLiteral("Le fichier est trop gros pour être affiché.");
    } else if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("Le fichier ne peut pas être lu : %1.").arg(readProblem(file));
    }
    if (!reason.isEmpty()) {
        if (problem) {
            *problem = reason;
        }
        return {};
    }
    JournalSession again = session;
    again.bytes = file.read(info.size()); // the size just checked, not more
    return again.text();
}

int profileNumber(QStringView fileName)
{
    static constexpr QStringView prefix = u"kolVUS-profil-";
    static constexpr QStringView suffix = u".txt";
    if (!fileName.startsWith(prefix, Qt::CaseInsensitive)
        || !fileName.endsWith(suffix, Qt::CaseInsensitive)) {
        return 0;
    }
    const QStringView digits = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    if (digits.isEmpty() || digits.size() > 9 || digits.front() == QLatin1Char('0')
        || !std::all_of(digits.begin(), digits.end(),
            [](QChar c) { return c.unicode() < 128 && isAsciiDigit(char(c.unicode())); })) {
        return 0;
    }
    return digits.toInt();
}

QList<JournalSession> readFolder(const QString &folder, qint64 maxBytes, qint64 folderBytes)
{
    std::vector<FileFacts> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (profileNumber(it.fileName()) > 0) {
            files.push_back(factsOf(it.filePath(), it.fileName()));
        }
    }
    std::sort(files.begin(), files.end(), [](const FileFacts &a, const FileFacts &b) {
        return a.modified != b.modified ? a.modified < b.modified : a.profileNumber < b.profileNumber;
    });

    // The newest sessions matter most: they are the ones read while the budget lasts.
    QList<JournalSession> sessions(qsizetype(files.size()));
    std::vector<qsizetype> toRead;
    qint64 budget = folderBytes;
    for (qsizetype i = sessions.size() - 1; i >= 0; --i) {
        const FileFacts &file = files[std::size_t(i)];
        if (file.size > budget && file.size <= maxBytes) {
            JournalSession &skipped = sessions[i];
            skipped.path = file.path;
            skipped.fileName = file.fileName;
            skipped.profileNumber = file.profileNumber;
            skipped.modified = file.modified;
            skipped.size = file.size;
            skipped.note = QStringLiteral("Non lu : les journaux de ce dossier dépassent ensemble %1 Mo.")
                               .arg(folderBytes / (1024 * 1024));
            continue;
        }
        toRead.push_back(i);
        if (file.size <= maxBytes) {
            budget -= file.size;
        }
    }
    readOnCores(files, toRead, sessions.data(), maxBytes);
    return sessions;
}

} // namespace JournalReader
