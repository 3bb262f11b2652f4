// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/reading/journal_parser.h"

#include "game/help.h"
#include "journal/journal_format.h"
#include "journal/windows1252.h"

#include <algorithm>

using JournalLines::quoted;

namespace JournalReader {

namespace {

using Kind = JournalRecord::Kind;

constexpr int secondsPerDay = 24 * 3600;

// readLines' work, with the record's receiver known where the file is tallied, so that it is called
// without a function object's indirection on every line.
template <typename OnRecord> LinesRead readRecords(QByteArrayView text, const OnRecord &onRecord)
{
    LinesRead out;
    JournalRecord previous;
    int lineNumber = 0;
    qsizetype position = 0;
    int previousTime = -1;
    int elapsed = 0;
    while (position < text.size()) {
        ++lineNumber;
        const qsizetype end = JournalLines::lineStop(text, position);
        const bool terminated = end < text.size() && text[end] == '\n';
        if (end < text.size() && !terminated) {
            out.problem = JournalLines::badByteProblem(text.sliced(position, end + 1 - position), lineNumber);
            return out;
        }
        QByteArrayView line = text.sliced(position, end - position);
        position = end + 1;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.isEmpty()
            || (JournalLines::isBlank(line.front()) && JournalLines::trimmedBlanks(line).isEmpty())) {
            continue;
        }
        const auto parsed = JournalLines::parseLine(line);
        if (!parsed) {
            // Only a journal can be cut short: a first line that is not one says the file is something else.
            if (!terminated && out.records > 0) {
                out.cutNote
                    = QStringLiteral("Le fichier est coupé : sa dernière ligne (%1) est incomplète, %2.")
                          .arg(lineNumber)
                          .arg(quoted(line));
                break;
            }
            out.problem = QStringLiteral("Ligne %1 inconnue : %2.").arg(lineNumber).arg(quoted(line));
            return out;
        }
        const Kind kind = parsed->kind;
        const bool afterCheck = out.records > 0 && previous.kind == Kind::Check;
        if (kind == Kind::Verdict && !afterCheck) {
            out.problem
                = QStringLiteral("Ligne %1 : un verdict sans vérification juste avant.").arg(lineNumber);
            return out;
        }
        if (kind != Kind::Verdict && afterCheck) {
            out.problem = QStringLiteral("Ligne %1 : une vérification sans son verdict.").arg(previous.line);
            return out;
        }
        if (kind == Kind::Start && out.records > 0) {
            out.problem
                = QStringLiteral("Ligne %1 : « Début » ne vient qu'en tête d'un journal.").arg(lineNumber);
            return out;
        }
        int recordElapsed = previous.elapsed;
        if (kind != Kind::Verdict) {
            if (previousTime >= 0) {
                int step = parsed->timeOfDay - previousTime;
                if (step < -midnightThreshold) {
                    step += secondsPerDay;
                    ++out.midnights;
                } else if (step < 0) {
                    step = 0;
                }
                elapsed += step;
            }
            previousTime = parsed->timeOfDay;
            recordElapsed = elapsed;
        }
        if (out.records > 0) {
            onRecord(previous);
        }
        // Field by field: copying the whole record just written by parseLine would read it back before
        // its bytes are stored, which stalls the processor on every line.
        previous.line = lineNumber;
        previous.kind = kind;
        previous.timeOfDay = parsed->timeOfDay;
        previous.elapsed = recordElapsed;
        previous.verdict = parsed->verdict;
        ++out.records;
    }
    if (out.records > 0 && previous.kind == Kind::Check) {
        --out.records;
        if (out.cutNote.isEmpty()) {
            out.cutNote
                = QStringLiteral("Le fichier est coupé : la vérification de la ligne %1 n'a pas de verdict.")
                      .arg(previous.line);
        }
    } else if (out.records > 0) {
        onRecord(previous);
    }
    return out;
}

// The summary and the games, one record at a time. A game is summed up when the next one begins or the
// journal ends.
class Tally
{
public:
    Tally(SessionSummary &summary, QList<JournalGame> &games)
        : m_summary(summary)
        , m_games(games)
    { }

    void add(const JournalRecord &record)
    {
        if (record.kind == Kind::Start || record.kind == Kind::NewGame || m_game.number == 0) {
            beginGame(record);
        }
        if (record.timeOfDay >= 0) {
            if (m_summary.startTime < 0) {
                m_summary.startTime = record.timeOfDay;
            }
            m_summary.endTime = record.timeOfDay;
            m_summary.duration = record.elapsed;
            if (!m_game.finished) {
                m_game.endElapsed = record.elapsed;
            }
        }
        switch (record.kind) {
        case Kind::Help:
            ++m_game.helpClicks;
            m_level = nextHelpLevel(m_level);
            m_game.highestHelpLevel = std::max(m_game.highestHelpLevel, m_level);
            break;
        case Kind::Verdict:
            m_game.checks.add(record.verdict);
            if (record.verdict == JournalVerdict::Correct && !m_game.finished) {
                m_game.finished = true;
                m_game.endElapsed = record.elapsed;
            }
            break;
        case Kind::End:
            m_summary.ended = true;
            break;
        default:
            break;
        }
    }

    void finish()
    {
        if (m_game.number > 0) {
            endGame();
        }
        m_summary.gamesFinished = m_summary.checks.correct;
    }

private:
    void beginGame(const JournalRecord &record)
    {
        const int number = m_game.number + 1;
        if (number > 1) {
            endGame();
        }
        m_game = {};
        m_game.number = number;
        m_game.firstLine = record.line;
        m_game.startTime = record.timeOfDay;
        m_game.startElapsed = record.elapsed;
        m_game.endElapsed = record.elapsed;
        m_level = 0; // a new game starts again from no help
    }

    void endGame()
    {
        m_summary.checks += m_game.checks;
        m_summary.helpClicks += m_game.helpClicks;
        m_summary.highestHelpLevel = std::max(m_summary.highestHelpLevel, m_game.highestHelpLevel);
        m_games.append(m_game);
    }

    SessionSummary &m_summary;
    QList<JournalGame> &m_games;
    JournalGame m_game; // the one being played; number 0 before the first
    int m_level = 0; // the help shown: each AIDE click goes on to bars, colours, then none again
};

// Windows-1252 bytes into session; false if they are not a journal (the problem is the session's note).
bool parseWindows1252(JournalSession &session, QByteArrayView bytes)
{
    SessionSummary summary;
    QList<JournalGame> games;
    Tally tally(summary, games);
    const LinesRead read = readRecords(bytes, [&tally](const JournalRecord &record) { tally.add(record); });
    if (!read.problem.isEmpty()) {
        session.note = read.problem;
        return false;
    }
    if (read.records == 0) {
        session.note = read.cutNote.isEmpty()
            ? QStringLiteral("Le fichier ne contient aucune ligne de journal.")
            : read.cutNote;
        return false;
    }
    tally.finish();
    summary.midnights = read.midnights;
    session.summary = summary;
    session.games = std::move(games);
    session.note = read.cutNote;
    return true;
}

// A journal saved again as UTF-8 ("Début" as "DÃ©but" to the Windows-1252 reader), read as such.
bool parseUtf8(JournalSession &session, QByteArrayView bytes)
{
    const auto text = JournalLines::decodeUtf8(bytes);
    if (!text) {
        return false;
    }
    const std::optional<QByteArray> again = Windows1252::encode(*text);
    JournalSession read;
    if (!again || !parseWindows1252(read, *again)) {
        return false;
    }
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

} // namespace

LinesRead readLines(QByteArrayView text, const std::function<void(const JournalRecord &)> &onRecord)
{
    return readRecords(text, onRecord);
}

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
    if (parseWindows1252(session, bytes)) {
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

} // namespace JournalReader
