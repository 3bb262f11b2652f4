// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_reader.h"

#include "journal/journal_lines.h"
#include "platform/file_system.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>

using JournalLines::badBytes;
using JournalLines::decodeUtf8;
using JournalLines::decodeWindows1252;
using JournalLines::hexByte;
using JournalLines::isAsciiDigit;
using JournalLines::parseLine;
using JournalLines::quoted;
using JournalLines::trimmedBlanks;

namespace {

constexpr int secondsPerDay = 24 * 3600;
// A step back in the times of day larger than this is taken as midnight; a smaller one as the clock being
// set back (a time server, the change of summer time), which adds no time.
constexpr int midnightThreshold = 12 * 3600;

struct Parsed
{
    std::vector<JournalRecord> records;
    QString problem; // the text is not a journal
    QString cutNote; // the journal stops short of a complete last line
    int midnights = 0;
};

// Works on the file's bytes: every text of the journal is matched in its Windows-1252 form, so that only
// the notes need decoding.
Parsed parseLines(QByteArrayView text)
{
    Parsed out;
    // About one line per 20 bytes; room that is reserved but never used costs no memory that is touched.
    out.records.reserve(text.size() / 16 + 1);
    int lineNumber = 0;
    qsizetype position = 0;
    int previousTime = -1;
    int elapsed = 0;
    while (position < text.size()) {
        ++lineNumber;
        qsizetype end = text.indexOf('\n', position);
        const bool terminated = end >= 0;
        if (!terminated) {
            end = text.size();
        }
        QByteArrayView line = text.sliced(position, end - position);
        position = end + 1;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (badBytes[byte]) {
                out.problem = byte < 0x20
                    ? QStringLiteral("Ce n'est pas un fichier texte : octet de contrôle 0x%1 à la ligne %2.")
                          .arg(hexByte(byte))
                          .arg(lineNumber)
                    : QStringLiteral("L'octet 0x%1 de la ligne %2 n'est pas un caractère Windows-1252 : ce "
                                     "n'est pas un journal du jeu.")
                          .arg(hexByte(byte))
                          .arg(lineNumber);
                return out;
            }
        }
        if (trimmedBlanks(line).isEmpty()) {
            continue;
        }
        auto record = parseLine(line);
        if (!record) {
            // Only a journal can be cut short: a first line that is not one says the file is something else.
            if (!terminated && !out.records.empty()) {
                out.cutNote
                    = QStringLiteral("Le fichier est coupé : sa dernière ligne (%1) est incomplète, %2.")
                          .arg(lineNumber)
                          .arg(quoted(line));
                break;
            }
            out.problem = QStringLiteral("Ligne %1 inconnue : %2.").arg(lineNumber).arg(quoted(line));
            return out;
        }
        record->line = lineNumber;
        const JournalRecord *previous = out.records.empty() ? nullptr : &out.records.back();
        const bool afterCheck = previous && previous->kind == JournalRecord::Kind::Check;
        if (record->kind == JournalRecord::Kind::Verdict && !afterCheck) {
            out.problem
                = QStringLiteral("Ligne %1 : un verdict sans vérification juste avant.").arg(lineNumber);
            return out;
        }
        if (record->kind != JournalRecord::Kind::Verdict && afterCheck) {
            out.problem = QStringLiteral("Ligne %1 : une vérification sans son verdict.").arg(previous->line);
            return out;
        }
        if (record->kind == JournalRecord::Kind::Start && !out.records.empty()) {
            out.problem
                = QStringLiteral("Ligne %1 : « Début » ne vient qu'en tête d'un journal.").arg(lineNumber);
            return out;
        }
        if (record->kind == JournalRecord::Kind::Verdict) {
            record->elapsed = previous->elapsed;
        } else {
            if (previousTime >= 0) {
                int step = record->timeOfDay - previousTime;
                if (step < -midnightThreshold) {
                    step += secondsPerDay;
                    ++out.midnights;
                } else if (step < 0) {
                    step = 0;
                }
                elapsed += step;
            }
            previousTime = record->timeOfDay;
            record->elapsed = elapsed;
        }
        out.records.push_back(*record);
    }
    if (out.problem.isEmpty() && !out.records.empty()
        && out.records.back().kind == JournalRecord::Kind::Check) {
        const int line = out.records.back().line;
        out.records.pop_back();
        if (out.cutNote.isEmpty()) {
            out.cutNote
                = QStringLiteral("Le fichier est coupé : la vérification de la ligne %1 n'a pas de verdict.")
                      .arg(line);
        }
    }
    return out;
}

void summarise(JournalSession &session)
{
    using Kind = JournalRecord::Kind;
    SessionSummary &summary = session.summary;
    JournalGame *game = nullptr;
    int level = 0;
    auto beginGame = [&](const JournalRecord &record) {
        JournalGame next;
        next.number = int(session.games.size()) + 1;
        next.firstLine = record.line;
        next.startTime = record.timeOfDay;
        next.startElapsed = record.elapsed;
        next.endElapsed = record.elapsed;
        session.games.append(next);
        game = &session.games.last();
        level = 0;
    };
    for (const JournalRecord &record : std::as_const(session.records)) {
        if (record.kind == Kind::Start || record.kind == Kind::NewGame || !game) {
            beginGame(record);
        }
        if (record.timeOfDay >= 0) {
            if (summary.startTime < 0) {
                summary.startTime = record.timeOfDay;
            }
            summary.endTime = record.timeOfDay;
            summary.duration = record.elapsed;
            if (!game->finished) {
                game->endElapsed = record.elapsed;
            }
        }
        switch (record.kind) {
        case Kind::Help:
            ++game->helpClicks;
            level = (level + 1) % 3;
            game->highestHelpLevel = std::max(game->highestHelpLevel, level);
            break;
        case Kind::Verdict:
            game->checks.add(record.verdict);
            if (record.verdict == JournalVerdict::Correct && !game->finished) {
                game->finished = true;
                game->endElapsed = record.elapsed;
            }
            break;
        case Kind::End:
            summary.ended = true;
            break;
        default:
            break;
        }
    }
    for (const JournalGame &each : std::as_const(session.games)) {
        summary.checks += each.checks;
        summary.helpClicks += each.helpClicks;
        summary.highestHelpLevel = std::max(summary.highestHelpLevel, each.highestHelpLevel);
    }
    summary.gamesFinished = summary.checks.correct;
}

// Parses Windows-1252 bytes into session; false if they are not a journal (the problem is the session's
// note).
bool parseBytes(JournalSession &session, QByteArrayView bytes)
{
    Parsed parsed = parseLines(bytes);
    if (!parsed.problem.isEmpty()) {
        session.note = parsed.problem;
        return false;
    }
    if (parsed.records.empty()) {
        session.note = parsed.cutNote.isEmpty()
            ? QStringLiteral("Le fichier ne contient aucune ligne de journal.")
            : parsed.cutNote;
        return false;
    }
    session.records = std::move(parsed.records);
    session.note = parsed.cutNote;
    summarise(session);
    session.summary.midnights = parsed.midnights;
    return true;
}

// A journal saved again as UTF-8 ("Début" as "DÃ©but" to the Windows-1252 reader), read as such.
bool parseUtf8(JournalSession &session, QByteArrayView bytes)
{
    const auto text = decodeUtf8(bytes);
    if (!text) {
        return false;
    }
    QStringEncoder encoder("windows-1252");
    const QByteArray again = encoder.encode(*text);
    JournalSession read;
    if (encoder.hasError() || !parseBytes(read, again)) {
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

// Why a read failed, in French: taken right after the failing call, while errno still tells.
QString readProblem(const QFile &file)
{
    return frenchReason(FileError { errno, file.errorString() });
}

} // namespace

void CheckCounts::add(JournalVerdict verdict)
{
    switch (verdict) {
    case JournalVerdict::Correct:
        ++correct;
        break;
    case JournalVerdict::CorrectIncomplete:
        ++incomplete;
        break;
    case JournalVerdict::Incorrect:
        ++incorrect;
        break;
    case JournalVerdict::Empty:
        ++empty;
        break;
    }
}

CheckCounts &CheckCounts::operator+=(const CheckCounts &other)
{
    correct += other.correct;
    incomplete += other.incomplete;
    incorrect += other.incorrect;
    empty += other.empty;
    return *this;
}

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
    JournalSession session;
    session.bytes = bytes;
    if (bytes.isEmpty()) {
        session.note = QStringLiteral("Le fichier est vide.");
        return session;
    }
    if (bytes.startsWith("\xEF\xBB\xBF") && parseUtf8(session, bytes)) {
        session.readable = true;
        return session;
    }
    if (parseBytes(session, bytes)) {
        session.readable = true;
        return session;
    }
    // Not a Windows-1252 journal: perhaps one saved again as UTF-8. If not, the first note stands.
    const QString note = session.note;
    if (parseUtf8(session, bytes)) {
        session.readable = true;
        return session;
    }
    session.note = note;
    return session;
}

JournalSession readFile(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    JournalSession session;
    session.path = path;
    session.fileName = info.fileName();
    session.profileNumber = profileNumber(session.fileName);
    session.modified = info.lastModified();
    if (info.isDir()) {
        session.note = QStringLiteral("C'est un dossier, pas un fichier.");
        return session;
    }
    // A pipe or a device of that name would block or never end: only regular files are opened.
    if (!info.isFile()) {
        session.note = info.exists()
            ? QStringLiteral("Ce n'est pas un fichier ordinaire : il n'a pas été lu.")
            : QStringLiteral("Le fichier n'existe plus.");
        return session;
    }
    session.size = info.size();
    const auto tooLarge = [&] {
        session.note = QStringLiteral("Le fichier est trop gros pour un journal (plus de %1 Mo) : il n'a pas "
                                      "été lu.")
                           .arg(QLocale(QLocale::French).toString(double(maxBytes) / (1024 * 1024), 'f', 0));
    };
    if (session.size > maxBytes) {
        tooLarge();
        return session;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        session.note = QStringLiteral("Le fichier ne peut pas être lu : %1.").arg(readProblem(file));
        return session;
    }
    // The file may have grown since it was listed: never read past the limit. Reading the size found
    // allocates no more than that.
    QByteArray bytes = file.read(session.size);
    while (!file.atEnd() && file.error() == QFileDevice::NoError && bytes.size() <= maxBytes) {
        const QByteArray more = file.read(maxBytes + 1 - bytes.size());
        if (more.isEmpty()) {
            break;
        }
        bytes += more;
    }
    if (bytes.size() > maxBytes) {
        tooLarge();
        return session;
    }
    if (file.error() != QFileDevice::NoError) {
        session.note = QStringLiteral("Le fichier ne peut pas être lu : %1.").arg(readProblem(file));
        return session;
    }
    JournalSession parsed = parse(bytes);
    parsed.path = session.path;
    parsed.fileName = session.fileName;
    parsed.profileNumber = session.profileNumber;
    parsed.modified = session.modified;
    parsed.size = bytes.size();
    parsed.records = {};
    parsed.bytes = {};
    return parsed;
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
    QList<QFileInfo> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (profileNumber(it.fileName()) > 0) {
            files.append(it.fileInfo());
        }
    }
    const auto older = [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime aTime = a.lastModified();
        const QDateTime bTime = b.lastModified();
        return aTime != bTime ? aTime < bTime : profileNumber(a.fileName()) < profileNumber(b.fileName());
    };
    std::sort(files.begin(), files.end(), older);

    // The newest sessions matter most: they are read first while the budget lasts.
    QList<JournalSession> sessions(files.size());
    qint64 budget = folderBytes;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const QFileInfo &info = files.at(i);
        const qint64 size = info.isFile() ? info.size() : 0;
        if (size > budget && size <= maxBytes) {
            JournalSession &skipped = sessions[i];
            skipped.path = info.filePath();
            skipped.fileName = info.fileName();
            skipped.profileNumber = profileNumber(skipped.fileName);
            skipped.modified = info.lastModified();
            skipped.size = size;
            skipped.note = QStringLiteral("Non lu : les journaux de ce dossier dépassent ensemble %1 Mo.")
                               .arg(folderBytes / (1024 * 1024));
            continue;
        }
        sessions[i] = readFile(info.filePath(), maxBytes);
        if (size <= maxBytes) {
            budget -= size;
        }
    }
    return sessions;
}

} // namespace JournalReader
