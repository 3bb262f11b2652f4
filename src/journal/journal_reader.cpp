// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_reader.h"

#include "journal/journal.h"
#include "platform/file_system.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

namespace {

constexpr int secondsPerDay = 24 * 3600;
// A step back in the times of day larger than this is taken as midnight; a smaller one as the clock being
// set back (a time server, the change of summer time), which adds no time.
constexpr int midnightThreshold = 12 * 3600;

// Windows-1252 from 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> windows1252High = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
    0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

// Bytes that are not Windows-1252 text: control characters other than tab and CR (LF ends a line), and
// the five undefined ones.
constexpr std::array<bool, 256> badBytes = [] {
    std::array<bool, 256> bad {};
    for (int byte = 0; byte < 0x20; ++byte) {
        bad[byte] = byte != '\t' && byte != '\r';
    }
    for (const int byte : { 0x81, 0x8D, 0x8F, 0x90, 0x9D }) {
        bad[byte] = true;
    }
    return bad;
}();

// A table lookup: faster than QStringDecoder on large files, and an undefined byte shows as U+FFFD.
QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *to = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char16_t unit = byte;
        if (byte >= 0x80 && byte < 0xA0) {
            unit = windows1252High[byte - 0x80];
            if (unit == 0) {
                unit = 0xFFFD;
            }
        }
        *to++ = QChar(unit);
    }
    return text;
}

QByteArray encodeWindows1252(QStringView text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// The texts of the journal as the file holds them, so that lines are matched without decoding them.
struct EncodedTexts
{
    std::array<std::pair<QByteArray, JournalRecord::Kind>, 6> events;
    std::array<std::pair<QByteArray, JournalVerdict>, 4> verdicts;
};

const EncodedTexts &encodedTexts()
{
    using Kind = JournalRecord::Kind;
    static const EncodedTexts texts {
        { {
            { encodeWindows1252(JournalEvent::Start), Kind::Start },
            { encodeWindows1252(JournalEvent::NewGame), Kind::NewGame },
            { encodeWindows1252(JournalEvent::Help), Kind::Help },
            { encodeWindows1252(JournalEvent::Check), Kind::Check },
            { encodeWindows1252(JournalEvent::FinalCheck), Kind::FinalCheck },
            { encodeWindows1252(JournalEvent::End), Kind::End },
        } },
        { {
            { encodeWindows1252(VerdictLine::Correct), JournalVerdict::Correct },
            { encodeWindows1252(VerdictLine::CorrectIncomplete), JournalVerdict::CorrectIncomplete },
            { encodeWindows1252(VerdictLine::Incorrect), JournalVerdict::Incorrect },
            { encodeWindows1252(VerdictLine::Empty), JournalVerdict::Empty },
        } },
    };
    return texts;
}

// Text with bytes of 0x80 and above that is valid UTF-8: a journal saved again by another program.
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    if (std::all_of(
            bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

QString hexByte(unsigned char byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

QString normalisedDesignator(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        if (c != QLatin1Char('.') && !c.isSpace()) {
            out += c.toLower();
        }
    }
    return out;
}

enum class Designator { None, Morning, Afternoon, Unknown };

Designator designatorOf(QByteArrayView bytes)
{
    if (bytes.isEmpty()) {
        return Designator::None;
    }
    static const QString systemAm = normalisedDesignator(QLocale::system().amText());
    static const QString systemPm = normalisedDesignator(QLocale::system().pmText());
    const QString word = normalisedDesignator(decodeWindows1252(bytes));
    if (word == u"am" || (!systemAm.isEmpty() && word == systemAm)) {
        return Designator::Morning;
    }
    if (word == u"pm" || (!systemPm.isEmpty() && word == systemPm)) {
        return Designator::Afternoon;
    }
    return Designator::Unknown;
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Spaces and tabs, and a carriage return that does not end a line.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

QByteArrayView trimmedBlanks(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && isBlank(bytes.front())) {
        bytes = bytes.sliced(1);
    }
    while (!bytes.isEmpty() && isBlank(bytes.back())) {
        bytes.chop(1);
    }
    return bytes;
}

// A time of day in any regional long form: hour of one or two digits, minutes and seconds of two, short
// separators, and a morning or afternoon word before or after. Words we do not know (a designator that
// Windows-1252 could only write as "??") leave the hour as written.
std::optional<int> parseTimeOfDay(QByteArrayView text)
{
    text = trimmedBlanks(text);
    std::array<int, 3> values {};
    std::array<qsizetype, 3> lengths {};
    int count = 0;
    qsizetype firstDigit = -1;
    qsizetype previousEnd = -1;
    for (qsizetype i = 0; i < text.size();) {
        if (!isAsciiDigit(text.at(i))) {
            ++i;
            continue;
        }
        if (count == 3) {
            return std::nullopt;
        }
        const qsizetype start = i;
        int value = 0;
        while (i < text.size() && isAsciiDigit(text.at(i)) && i - start < 3) {
            value = value * 10 + (text.at(i) - '0');
            ++i;
        }
        if (i - start > 2) {
            return std::nullopt;
        }
        if (count == 0) {
            firstDigit = start;
        } else if (start - previousEnd > 3) {
            return std::nullopt; // a separator is one to three characters
        }
        values[count] = value;
        lengths[count] = i - start;
        previousEnd = i;
        ++count;
    }
    if (count != 3 || lengths[1] != 2 || lengths[2] != 2 || values[1] > 59 || values[2] > 59) {
        return std::nullopt;
    }
    const QByteArrayView before = trimmedBlanks(text.first(firstDigit));
    const QByteArrayView after = trimmedBlanks(text.sliced(previousEnd));
    if (!before.isEmpty() && !after.isEmpty()) {
        return std::nullopt;
    }
    int hour = values[0];
    const Designator designator = designatorOf(before.isEmpty() ? after : before);
    if (designator == Designator::Morning || designator == Designator::Afternoon) {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        hour = hour % 12 + (designator == Designator::Afternoon ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    return hour * 3600 + values[1] * 60 + values[2];
}

std::optional<JournalRecord::Kind> eventKind(QByteArrayView text)
{
    // Spaces at the end are forgiven: an editor may have trimmed the one that ends "Vérification : ".
    const QByteArrayView trimmed = trimmedBlanks(text);
    for (const auto &[eventText, kind] : encodedTexts().events) {
        if (text == eventText || trimmed == trimmedBlanks(eventText)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<JournalVerdict> verdictOf(QByteArrayView line)
{
    if (!line.startsWith("    ")) {
        return std::nullopt;
    }
    while (line.size() > 4 && isBlank(line.back())) {
        line.chop(1);
    }
    for (const auto &[verdictText, verdict] : encodedTexts().verdicts) {
        if (line == verdictText) {
            return verdict;
        }
    }
    return std::nullopt;
}

// A line for a note: at most 60 characters, control characters shown as "?".
QString quoted(QByteArrayView line)
{
    QString shown = decodeWindows1252(line.first(std::min<qsizetype>(line.size(), 60)));
    for (QChar &c : shown) {
        if (c.unicode() < 0x20) {
            c = QLatin1Char('?');
        }
    }
    if (line.size() > 60) {
        shown += QChar(0x2026);
    }
    return QStringLiteral("« %1 »").arg(shown);
}

struct Parsed
{
    std::vector<JournalRecord> records;
    QString problem; // the text is not a journal
    QString cutNote; // the journal stops short of a complete last line
    int midnights = 0;
};

std::optional<JournalRecord> parseLine(QByteArrayView line)
{
    JournalRecord record;
    if (const auto verdict = verdictOf(line)) {
        record.kind = JournalRecord::Kind::Verdict;
        record.verdict = *verdict;
        return record;
    }
    const qsizetype dash = line.indexOf(" - ");
    if (dash < 0) {
        return std::nullopt;
    }
    const auto kind = eventKind(line.sliced(dash + 3));
    const auto time = kind ? parseTimeOfDay(line.first(dash)) : std::nullopt;
    if (!time) {
        return std::nullopt;
    }
    record.kind = *kind;
    record.timeOfDay = *time;
    return record;
}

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

QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(';')) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'))) {
        return field;
    }
    QString escaped = field;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Why a read failed, in French: taken right after the failing call, while errno still tells.
QString readProblem(const QFile &file)
{
    return frenchReason(FileError { errno, file.errorString() });
}

QString clockDuration(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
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

QString formatDuration(int seconds)
{
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const int rest = seconds % 60;
    if (hours > 0) {
        return QStringLiteral("%1 h %2 min %3 s")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    }
    if (minutes > 0) {
        return QStringLiteral("%1 min %2 s").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1 s").arg(rest);
}

QString formatTimeOfDay(int secondsFromMidnight)
{
    if (secondsFromMidnight < 0) {
        return {};
    }
    return QTime(0, 0).addSecs(secondsFromMidnight).toString(QStringLiteral("HH:mm:ss"));
}

QString helpLevelName(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("barres");
    case 2:
        return QStringLiteral("couleurs");
    default:
        return QStringLiteral("aucune");
    }
}

QByteArray exportCsv(const QList<JournalSession> &sessions)
{
    QStringList lines;
    lines << QStringLiteral("Fichier;Date;Heure de début;Heure de fin;Durée;Parties réussies;"
                            "Vérifications correctes;Partiellement correctes ou vides;Incorrectes;"
                            "Clics sur Aide;Aide la plus haute;Terminée par FIN;Remarque");
    for (const JournalSession &session : sessions) {
        const SessionSummary &s = session.summary;
        const QDate date = session.readable ? session.startDate() : session.modified.date();
        QStringList fields { session.fileName,
            date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString() };
        if (session.readable) {
            fields << formatTimeOfDay(s.startTime) << formatTimeOfDay(s.endTime) << clockDuration(s.duration)
                   << QString::number(s.gamesFinished) << QString::number(s.checks.correct)
                   << QString::number(s.checks.partial()) << QString::number(s.checks.incorrect)
                   << QString::number(s.helpClicks) << QString::number(s.highestHelpLevel)
                   << (s.ended ? QStringLiteral("oui") : QStringLiteral("non"));
        } else {
            for (int i = 0; i < 10; ++i) {
                fields << QString();
            }
        }
        fields << session.note;
        for (QString &field : fields) {
            field = csvField(field);
        }
        lines << fields.join(QLatin1Char(';'));
    }
    return "\xEF\xBB\xBF" + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

} // namespace JournalReader
