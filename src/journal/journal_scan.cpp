// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_scan.h"

#include "journal/journal_lines.h"
#include "journal/journal_usual_lines.h"

#include <algorithm>

using JournalLines::badBytes;
using JournalLines::hexByte;
using JournalLines::parseLine;
using JournalLines::quoted;
using JournalLines::trimmedBlanks;

namespace JournalScan {

namespace {

using Kind = JournalRecord::Kind;

// The note for the first byte of line that is not Windows-1252 text, if there is one.
QString badByteProblem(QByteArrayView line, int lineNumber)
{
    const auto bad = std::find_if(
        line.begin(), line.end(), [](char c) { return badBytes[static_cast<unsigned char>(c)]; });
    if (bad == line.end()) {
        return {};
    }
    const auto byte = static_cast<unsigned char>(*bad);
    return byte < 0x20
        ? QStringLiteral("Ce n'est pas un fichier texte : octet de contrôle 0x%1 à la ligne %2.")
              .arg(hexByte(byte))
              .arg(lineNumber)
        : QStringLiteral("L'octet 0x%1 de la ligne %2 n'est pas un caractère Windows-1252 : ce n'est pas un "
                         "journal du jeu.")
              .arg(hexByte(byte))
              .arg(lineNumber);
}

// The summary, and the games if they are wanted, one record at a time. A game is summed up when the next
// one begins or the journal ends.
class Tally
{
public:
    Tally(SessionSummary &summary, QList<JournalGame> *games)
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
            m_level = (m_level + 1) % 3;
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
        if (m_games) {
            m_games->append(m_game);
        }
    }

    SessionSummary &m_summary;
    QList<JournalGame> *m_games;
    JournalGame m_game; // the one being played; number 0 before the first
    int m_level = 0; // the help shown: each AIDE click goes on to bars, colours, then none again
};

} // namespace

Result scan(QByteArrayView text, Keep keep)
{
    Result out;
    const bool keepRecords = keep == Keep::Records;
    if (keepRecords) {
        // About one line per 20 bytes; room that is reserved but never used costs no memory that is touched.
        out.records.reserve(std::size_t(text.size() / 16 + 1));
    }
    Tally tally(out.summary, keep == Keep::Summary ? nullptr : &out.games);
    // Each record is counted once the next one is known: a check whose verdict never comes is left out.
    JournalRecord previous;
    const auto count = [&](const JournalRecord &record) {
        tally.add(record);
        if (keepRecords) {
            out.records.push_back(record);
        }
    };
    int lineNumber = 0;
    qsizetype position = 0;
    int previousTime = -1;
    int elapsed = 0;
    while (position < text.size()) {
        ++lineNumber;
        JournalRecord record;
        if (const qsizetype length
            = JournalUsualLines::usualLine(text.data() + position, text.size() - position, record)) {
            position += length;
        } else {
            // Any other line, the general way: its end searched for, its bytes checked, then parseLine().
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
            out.problem = badByteProblem(line, lineNumber);
            if (!out.problem.isEmpty()) {
                return out;
            }
            if (trimmedBlanks(line).isEmpty()) {
                continue;
            }
            const auto parsed = parseLine(line);
            if (!parsed) {
                // Only a journal can be cut short: a first line that is not one says the file is something
                // else.
                if (!terminated && out.recordCount > 0) {
                    out.cutNote
                        = QStringLiteral("Le fichier est coupé : sa dernière ligne (%1) est incomplète, %2.")
                              .arg(lineNumber)
                              .arg(quoted(line));
                    break;
                }
                out.problem = QStringLiteral("Ligne %1 inconnue : %2.").arg(lineNumber).arg(quoted(line));
                return out;
            }
            record = *parsed;
        }
        record.line = lineNumber;
        const bool afterCheck = out.recordCount > 0 && previous.kind == Kind::Check;
        if (record.kind == Kind::Verdict && !afterCheck) {
            out.problem
                = QStringLiteral("Ligne %1 : un verdict sans vérification juste avant.").arg(lineNumber);
            return out;
        }
        if (record.kind != Kind::Verdict && afterCheck) {
            out.problem = QStringLiteral("Ligne %1 : une vérification sans son verdict.").arg(previous.line);
            return out;
        }
        if (record.kind == Kind::Start && out.recordCount > 0) {
            out.problem
                = QStringLiteral("Ligne %1 : « Début » ne vient qu'en tête d'un journal.").arg(lineNumber);
            return out;
        }
        if (record.kind == Kind::Verdict) {
            record.elapsed = previous.elapsed;
        } else {
            if (previousTime >= 0) {
                int step = record.timeOfDay - previousTime;
                if (step < -midnightThreshold) {
                    step += secondsPerDay;
                    ++out.summary.midnights;
                } else if (step < 0) {
                    step = 0;
                }
                elapsed += step;
            }
            previousTime = record.timeOfDay;
            record.elapsed = elapsed;
        }
        if (out.recordCount > 0) {
            count(previous);
        }
        previous = record;
        ++out.recordCount;
    }
    if (out.recordCount > 0 && previous.kind == Kind::Check) {
        --out.recordCount;
        if (out.cutNote.isEmpty()) {
            out.cutNote
                = QStringLiteral("Le fichier est coupé : la vérification de la ligne %1 n'a pas de verdict.")
                      .arg(previous.line);
        }
    } else if (out.recordCount > 0) {
        count(previous);
    }
    tally.finish();
    return out;
}

} // namespace JournalScan
