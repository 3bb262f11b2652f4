// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"
#include "journal/profile_store.h"
#include "registry.h"
#include "suivi/reading/csv_export.h"
#include "suivi/reading/figure_texts.h"
#include "suivi/reading/folder_reader.h"
#include "suivi/reading/journal_parser.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace {

// A journal as the game writes it: Windows-1252, CR LF after every line.
QByteArray journal(const QStringList &lines)
{
    // The store's own encoder is used, so the bytes under test are the same as those the profile
    // store writes.
    return ProfileStore::encodeJournal(lines);
}

QString timed(const char *time, QStringView text)
{
    // For example, timed("09:00:01", JournalEvent::Start) gives "09:00:01 - " followed by that
    // event's text.
    return QLatin1String(time) + QStringLiteral(" - ") + text.toString();
}

// Text as Windows-1252 bytes, line ends as given.
QByteArray w1252(QStringView text)
{
    // Line ends are encoded as they appear in the text, which lets rows try LF-only files and
    // files with no final line end.
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// The records the reader counted a session from: its lines read again the same way, the text of a file
// saved again as UTF-8 encoded back as the game writes it. A file that is not a journal has none.
std::vector<JournalRecord> records(const JournalSession &session)
{
    std::vector<JournalRecord> out;
    // An unreadable session yields no records, so its kinds are "" and its times are empty,
    // matching the data rows.
    if (session.readable) {
        // readLines reads game bytes, so a file that was saved again as UTF-8 is first re-encoded
        // from its decoded text into Windows-1252.
        JournalReader::readLines(session.utf8 ? w1252(session.text()) : session.bytes,
            [&out](const JournalRecord &record) { out.push_back(record); });
    }
    return out;
}

// The records in one letter each: S Début, N Nouvelle partie, A Aide, C Vérification, F vérification
// finale, E Fin; verdicts c correct, i correct incomplet, x incorrect, v vide.
QString kinds(const JournalSession &session)
{
    QString out;
    for (const JournalRecord &record : records(session)) {
        switch (record.kind) {
        case JournalRecord::Kind::Start:
            out += u'S';
            break;
        case JournalRecord::Kind::NewGame:
            out += u'N';
            break;
        case JournalRecord::Kind::Help:
            out += u'A';
            break;
        case JournalRecord::Kind::Check:
            out += u'C';
            break;
        case JournalRecord::Kind::FinalCheck:
            out += u'F';
            break;
        case JournalRecord::Kind::End:
            out += u'E';
            break;
        case JournalRecord::Kind::Verdict:
            // The verdict's enum value indexes "cixv", so this depends on the order correct,
            // incomplete, incorrect, empty; for example, value 2 gives 'x'.
            out += QStringView(u"cixv").at(int(record.verdict));
            break;
        }
    }
    return out;
}

// The times of day of the timed lines, seconds from midnight.
QList<int> times(const JournalSession &session)
{
    QList<int> out;
    for (const JournalRecord &record : records(session)) {
        // Verdict lines carry a negative time of day and are skipped. In the first data row,
        // "SACcNFCvE" has nine records but only seven times.
        if (record.timeOfDay >= 0) {
            out << record.timeOfDay;
        }
    }
    return out;
}

constexpr int at(int h, int m, int s)
{
    // For example, at(9, 0, 41) = 32400 + 0 + 41 = 32441, and at(13, 5, 3) = 47103.
    return h * 3600 + m * 60 + s;
}

// Lines far from the end of the file, where nothing is cut short: three timed lines follow them, "AAE".
QByteArray thenTail(const QByteArray &bytes)
{
    // The tail keeps the lines under test away from the end of the file, so the handling of a last
    // line that was cut short cannot hide them; it adds "AAE" to kinds and tailTimes to times.
    return bytes + "09:59:57 - Aide\r\n09:59:58 - Aide\r\n09:59:59 - Fin\r\n";
}
const QList<int> tailTimes { at(9, 59, 57), at(9, 59, 58), at(9, 59, 59) };

// The sample of a saved file, with help clicks added: two games, the first won after three checks.
const QStringList knownJournal = {
    timed("09:00:01", JournalEvent::Start),
    timed("09:00:30", JournalEvent::Help),
    timed("09:00:35", JournalEvent::Help),
    timed("09:00:41", JournalEvent::Check),
    VerdictLine::Incorrect.toString(),
    timed("09:00:50", JournalEvent::Help),
    timed("09:01:00", JournalEvent::Help),
    timed("09:01:10", JournalEvent::Check),
    VerdictLine::CorrectIncomplete.toString(),
    timed("09:01:20", JournalEvent::Check),
    VerdictLine::Correct.toString(),
    timed("09:01:23", JournalEvent::NewGame),
    timed("09:01:30", JournalEvent::Help),
    timed("09:02:05", JournalEvent::FinalCheck),
    timed("09:02:05", JournalEvent::Check),
    VerdictLine::Empty.toString(),
    timed("09:02:07", JournalEvent::End),
};

void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified = {})
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
    // The flush must happen before setFileTime; otherwise the write done at close would reset the
    // time just set.
    QVERIFY(file.flush()); // else closing writes again and sets the time to now
    // An invalid date leaves the modification time as the system set it.
    if (modified.isValid()) {
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
}

} // namespace

class JournalReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void lineForms_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<QList<int>>("times");
        // Rows with an empty note require session.note to be empty; any other text must appear
        // somewhere in the note.
        QTest::addColumn<QString>("note"); // a part of the note; empty: no note at all

        const QString start = timed("09:00:01", JournalEvent::Start);
        QTest::newRow("every event, CR LF")
            << journal({ start, timed("09:00:30", JournalEvent::Help), timed("09:00:41", JournalEvent::Check),
                   VerdictLine::Correct.toString(), timed("09:00:44", JournalEvent::NewGame),
                   timed("09:02:05", JournalEvent::FinalCheck), timed("09:02:05", JournalEvent::Check),
                   VerdictLine::Empty.toString(), timed("09:02:07", JournalEvent::End) })
            << true << "SACcNFCvE"
            << QList<int> { at(9, 0, 1), at(9, 0, 30), at(9, 0, 41), at(9, 0, 44), at(9, 2, 5), at(9, 2, 5),
                   at(9, 2, 7) }
            << QString();
        QTest::newRow("the other verdicts")
            << journal(
                   { start, timed("09:00:02", JournalEvent::Check), VerdictLine::CorrectIncomplete.toString(),
                       timed("09:00:03", JournalEvent::Check), VerdictLine::Incorrect.toString() })
            << true << "SCiCx" << QList<int> { at(9, 0, 1), at(9, 0, 2), at(9, 0, 3) } << QString();
        QTest::newRow("LF line ends")
            << w1252(u"09:00:01 - Début\n09:00:02 - Vérification : \n    vide\n") << true << "SCv"
            << QList<int> { at(9, 0, 1), at(9, 0, 2) } << QString();
        // Missing a final line end is not treated as a cut when the last line is complete.
        QTest::newRow("no line end after Fin") << w1252(u"09:00:01 - Début\r\n09:00:09 - Fin") << true << "SE"
                                               << QList<int> { at(9, 0, 1), at(9, 0, 9) } << QString();
        QTest::newRow("check whose trailing space was trimmed")
            << w1252(u"09:00:01 - Début\r\n09:00:02 - Vérification :\r\n    correct\r\n") << true << "SCc"
            << QList<int> { at(9, 0, 1), at(9, 0, 2) } << QString();
        QTest::newRow("blank lines are passed over")
            << w1252(u"09:00:01 - Début\r\n\r\n   \r\n09:00:09 - Fin\r\n\r\n") << true << "SE"
            << QList<int> { at(9, 0, 1), at(9, 0, 9) } << QString();
        // "12:00:00 AM" is midnight and "12:30:00 pm" is half past noon, so 12 is not shifted by
        // 12 hours; "1:05:03 PM" becomes 13:05:03. The designator is not case-sensitive.
        QTest::newRow("12-hour clock, designator after")
            << w1252(u"1:05:03 PM - Début\r\n12:00:00 AM - Aide\r\n12:30:00 pm - Aide\r\n") << true << "SAA"
            << QList<int> { at(13, 5, 3), at(0, 0, 0), at(12, 30, 0) } << QString();
        // The designator can come before the time and dots can separate the fields: "p.m.
        // 09.05.03" reads as 21:05:03.
        QTest::newRow("designator first, dots")
            << w1252(u"p.m. 09.05.03 - Début\r\n") << true << "S" << QList<int> { at(21, 5, 3) } << QString();
        QTest::newRow("designator Windows-1252 could only write as ??")
            << w1252(u"?? 09:05:03 - Début\r\n") << true << "S" << QList<int> { at(9, 5, 3) } << QString();
        // A file may begin with "Nouvelle partie" instead of "Début".
        QTest::newRow("first deal failed: no Début")
            << QByteArray("09:00:01 - Nouvelle partie\r\n09:00:05 - Fin\r\n") << true << "NE"
            << QList<int> { at(9, 0, 1), at(9, 0, 5) } << QString();
        // Lines after a "Fin" are still read, giving a second "E".
        QTest::newRow("saving failed once: lines after Fin")
            << journal({ start, timed("09:00:05", JournalEvent::End),
                   timed("09:00:09", JournalEvent::FinalCheck), timed("09:00:09", JournalEvent::Check),
                   VerdictLine::Empty.toString(), timed("09:00:12", JournalEvent::End) })
            << true << "SEFCvE"
            << QList<int> { at(9, 0, 1), at(9, 0, 5), at(9, 0, 9), at(9, 0, 9), at(9, 0, 12) } << QString();
        QTest::newRow("only Début") << journal({ start }) << true << "S" << QList<int> { at(9, 0, 1) }
                                    << QString();

        QTest::newRow("every event and verdict, far from the end")
            << thenTail(journal(
                   { start, timed("09:00:30", JournalEvent::Help), timed("09:00:41", JournalEvent::Check),
                       VerdictLine::Correct.toString(), timed("09:00:42", JournalEvent::Check),
                       VerdictLine::CorrectIncomplete.toString(), timed("09:00:43", JournalEvent::Check),
                       VerdictLine::Incorrect.toString(), timed("09:00:44", JournalEvent::NewGame),
                       timed("09:02:05", JournalEvent::FinalCheck), timed("09:02:05", JournalEvent::Check),
                       VerdictLine::Empty.toString(), timed("09:02:07", JournalEvent::End) }))
            << true << "SACcCiCxNFCvEAAE"
            << QList<int> { at(9, 0, 1), at(9, 0, 30), at(9, 0, 41), at(9, 0, 42), at(9, 0, 43), at(9, 0, 44),
                   at(9, 2, 5), at(9, 2, 5), at(9, 2, 7) }
                + tailTimes
            << QString();
        QTest::newRow("hour of one digit, far from the end")
            << thenTail(w1252(u"9:05:03 - Début\r\n9:05:04 - Aide\r\n")) << true << "SAAAE"
            << QList<int> { at(9, 5, 3), at(9, 5, 4) } + tailTimes << QString();
        QTest::newRow("LF line ends, far from the end")
            << thenTail(w1252(u"09:00:01 - Début\n09:00:02 - Vérification : \n    vide\n")) << true
            << "SCvAAE" << QList<int> { at(9, 0, 1), at(9, 0, 2) } + tailTimes << QString();
        // A trailing space or tab, dotted times, a one-digit hour, blank lines and CR CR LF
        // endings are all accepted in the middle of a file.
        QTest::newRow("other forms, far from the end")
            << thenTail(w1252(u"09:00:01 - Début\r\n09:00:02 - Vérification :\r\n    correct  \r\n"
                              u"09:00:03 - Aide \t\r\n9.00.04 - Aide\r\n\r\n   \r\n09:00:05 - Aide\r\r\n"
                              u"a.m. 09.00.06 - Aide\r\n"))
            << true << "SCcAAAAAAE"
            << QList<int> { at(9, 0, 1), at(9, 0, 2), at(9, 0, 3), at(9, 0, 4), at(9, 0, 5), at(9, 0, 6) }
                + tailTimes
            << QString();

        // A last line that is cut short is dropped and explained in the note, but the session
        // stays readable with the records before it.
        QTest::newRow("cut inside an event line")
            << w1252(u"09:00:01 - Début\r\n09:00:0") << true << "S" << QList<int> { at(9, 0, 1) }
            << "coupé : sa dernière ligne (2)";
        QTest::newRow("cut inside a verdict line")
            << w1252(u"09:00:01 - Début\r\n09:00:02 - Vérification : \r\n    corr") << true << "S"
            << QList<int> { at(9, 0, 1) } << "coupé : sa dernière ligne (3)";
        // A check that ends the file without a verdict counts as a cut and stays readable. The row
        // "check without its verdict" shows that the same gap in the middle of the file makes it
        // unreadable.
        QTest::newRow("cut after a check")
            << w1252(u"09:00:01 - Début\r\n09:00:02 - Vérification : \r\n") << true << "S"
            << QList<int> { at(9, 0, 1) } << "la vérification de la ligne 2 n'a pas de verdict";

        // A lone line without a line end is read as an unknown line, not as a cut one, so the file
        // is not a journal.
        QTest::newRow("one unfinished line is no journal")
            << QByteArray("Bonjour") << false << "" << QList<int>() << "Ligne 1 inconnue : « Bonjour »";
        QTest::newRow("empty file") << QByteArray() << false << "" << QList<int>() << "Le fichier est vide.";
        QTest::newRow("blank lines only")
            << QByteArray("\r\n \r\n") << false << "" << QList<int>() << "aucune ligne de journal";
        QTest::newRow("unknown line")
            << w1252(u"09:00:01 - Début\r\nBonjour ; au revoir\r\n09:00:05 - Fin\r\n") << false << ""
            << QList<int>() << "Ligne 2 inconnue : « Bonjour ; au revoir »";
        QTest::newRow("unknown event")
            << w1252(u"09:00:01 - Partie gagné\x65\r\n") << false << "" << QList<int>() << "Ligne 1 inconnue";
        // An hour of 25 is out of range, so the line is unknown.
        QTest::newRow("hour 25") << w1252(u"25:00:01 - Début\r\n") << false << "" << QList<int>()
                                 << "Ligne 1 inconnue";
        QTest::newRow("minutes of one digit")
            << w1252(u"09:5:01 - Début\r\n") << false << "" << QList<int>() << "Ligne 1 inconnue";
        QTest::newRow("a dash before the usual one")
            << w1252(u"1 - 2:34 - Début\r\n") << false << "" << QList<int>() << "Ligne 1 inconnue";
        QTest::newRow("verdict without a check")
            << w1252(u"09:00:01 - Début\r\n    correct\r\n") << false << "" << QList<int>()
            << "Ligne 2 : un verdict sans vérification";
        QTest::newRow("check without its verdict")
            << w1252(u"09:00:01 - Début\r\n09:00:02 - Vérification : \r\n09:00:03 - Aide\r\n") << false << ""
            << QList<int>() << "Ligne 2 : une vérification sans son verdict";
        QTest::newRow("Début further down") << w1252(u"09:00:01 - Aide\r\n09:00:02 - Début\r\n") << false
                                            << "" << QList<int>() << "Ligne 2 : « Début »";
        QTest::newRow("byte undefined in Windows-1252")
            << w1252(u"09:00:01 - Début\r\n09:00:02 - Aide") + "\x81\r\n"
            << false << "" << QList<int>()
            << "L'octet 0x81 de la ligne 2 n'est pas un caractère Windows-1252";
        // In the middle of a file a control byte rejects the whole file, so no records come back
        // even though the tail is well formed.
        QTest::newRow("control byte after a usual line's text, far from the end")
            << thenTail(w1252(u"09:00:01 - Début\r\n09:00:02 - Aide") + "\x01\r\n") << false << ""
            << QList<int>() << "octet de contrôle 0x01 à la ligne 2";
        QTest::newRow("undefined byte inside an event's text, far from the end")
            << thenTail(w1252(u"09:00:01 - Début\r\n09:00:02 - Ai") + "\x81" + "de\r\n") << false << ""
            << QList<int>() << "L'octet 0x81 de la ligne 2";
        QTest::newRow("event text that goes on, far from the end")
            << thenTail(w1252(u"09:00:01 - Début\r\n09:00:02 - Aide encore\r\n")) << false << ""
            << QList<int>() << "Ligne 2 inconnue : « 09:00:02 - Aide encore »";
        // The explicit length 10 is needed because the bytes contain zeros, which would otherwise
        // end the literal early.
        QTest::newRow("binary content") << QByteArray("\x7F"
                                                      "ELF\x02\x01\x01\x00\x00\x00",
            10) << false << "" << QList<int>()
                                        << "octet de contrôle 0x02 à la ligne 1";
        // A UTF-8 file is still read, but the note records the encoding.
        QTest::newRow("saved again as UTF-8")
            << QStringLiteral("09:00:01 - Début\r\n09:00:02 - Vérification : \r\n    vide\r\n").toUtf8()
            << true << "SCv" << QList<int> { at(9, 0, 1), at(9, 0, 2) } << "en UTF-8 et non en Windows-1252";
        // The byte-order mark is skipped before the first line is parsed.
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("09:00:01 - Début\n").toUtf8() << true << "S"
            << QList<int> { at(9, 0, 1) } << "en UTF-8";
    }

    void lineForms()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QFETCH(QString, kinds);
        QFETCH(QList<int>, times);
        QFETCH(QString, note);

        const JournalSession session = JournalReader::parse(bytes);
        QCOMPARE(session.readable, readable);
        QCOMPARE(::kinds(session), kinds);
        QCOMPARE(::times(session), times);
        if (note.isEmpty()) {
            QCOMPARE(session.note, QString());
        } else {
            QVERIFY2(session.note.contains(note), qPrintable(session.note));
        }
        // An unreadable session must also carry no games and a zero duration, so totals cannot
        // count it by mistake.
        if (!readable) {
            QCOMPARE(session.games.size(), 0);
            QCOMPARE(session.summary.duration, 0);
        }
    }

    void knownJournalGameByGame()
    {
        const JournalSession session = JournalReader::parse(journal(knownJournal));
        QVERIFY(session.readable);
        QCOMPARE(session.games.size(), 2);

        const JournalGame &first = session.games.at(0);
        QCOMPARE(first.firstLine, 1);
        QCOMPARE(first.startTime, at(9, 0, 1));
        // 09:01:20 − 09:00:01 = 79 s. The game ends at its correct check, not at the next game's
        // start.
        QCOMPARE(first.seconds(), 79); // to its correct check at 09:01:20
        QVERIFY(first.finished);
        // The first game had one check each of incorrect, correct-incomplete and correct, and no
        // empty one; the order of the counts follows CheckCounts.
        QCOMPARE(first.checks, (CheckCounts { 1, 1, 1, 0 }));
        QCOMPARE(first.helpClicks, 4);
        QCOMPARE(first.highestHelpLevel, 2); // 1, 2, off again, 1

        const JournalGame &second = session.games.at(1);
        QCOMPARE(second.firstLine, 12);
        QCOMPARE(second.startTime, at(9, 1, 23));
        // The game has no correct check, so it runs to "Fin": 09:02:07 − 09:01:23 = 44 s.
        QCOMPARE(second.seconds(), 44); // to the last line
        QVERIFY(!second.finished);
        QCOMPARE(second.checks, (CheckCounts { 0, 0, 0, 1 }));
        QCOMPARE(second.helpClicks, 1);
        QCOMPARE(second.highestHelpLevel, 1); // the new game started again from no help, not from 1

        const SessionSummary &s = session.summary;
        QCOMPARE(s.startTime, at(9, 0, 1));
        QCOMPARE(s.endTime, at(9, 2, 7));
        // 09:02:07 − 09:00:01 = 126 s, measured from the first line to the last.
        QCOMPARE(s.duration, 126);
        QCOMPARE(s.gamesFinished, 1);
        QCOMPARE(s.checks, (CheckCounts { 1, 1, 1, 1 }));
        // partial() adds the correct-incomplete and empty checks: 1 + 1 = 2. The CSV column
        // "Partiellement correctes ou vides" shows the same figure.
        QCOMPARE(s.checks.partial(), 2);
        QCOMPARE(s.helpClicks, 5);
        QCOMPARE(s.highestHelpLevel, 2);
        QVERIFY(s.ended);
        QCOMPARE(s.midnights, 0);
        // text() gives the decoded file, with CR LF after every line including the last.
        QCOMPARE(session.text(), QString(knownJournal.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    // Times of day only: the day comes from the file's modification time.
    void timeline_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("midnights");
        QTest::addColumn<QDate>("startDate");

        const QDate day(2024, 3, 4);
        QTest::newRow("same day") << journal(knownJournal) << QDateTime(day, QTime(9, 2, 8)) << 126 << 0
                                  << day;
        // 23:59:50 to 00:01:00 is 70 s with one midnight crossed. The file was modified on the
        // next day, so the start date is one day before the modification date.
        QTest::newRow("across midnight")
            << w1252(u"23:59:50 - Début\r\n00:00:10 - Vérification : \r\n    correct\r\n00:00:13 - Nouvelle "
                     u"partie\r\n00:01:00 - Fin\r\n")
            << QDateTime(day.addDays(1), QTime(0, 1, 1)) << 70 << 1 << day;
        // The last line, 23:59:59, is later than the modification time 00:00:01, so it belongs to
        // the day before: the duration is 599 s with no midnight.
        QTest::newRow("ended before midnight, saved just after")
            << w1252(u"23:50:00 - Début\r\n23:59:59 - Fin\r\n") << QDateTime(day.addDays(1), QTime(0, 0, 1))
            << 599 << 0 << day;
        // The 5-second step back is not taken as a midnight, since that would add a day; the
        // duration comes out at 30 s, not the 25 s between the first and last lines.
        QTest::newRow("clock set back a little")
            << w1252(u"10:00:05 - Début\r\n10:00:00 - Aide\r\n10:00:30 - Fin\r\n")
            << QDateTime(day, QTime(10, 0, 31)) << 30 << 0 << day;
    }

    void timeline()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QDateTime, modified);
        QFETCH(int, duration);
        QFETCH(int, midnights);
        QFETCH(QDate, startDate);

        JournalSession session = JournalReader::parse(bytes);
        // The modification date is set after parsing, so startDate() reads it when called and not
        // during parse.
        session.modified = modified;
        QVERIFY(session.readable);
        QCOMPARE(session.summary.duration, duration);
        QCOMPARE(session.summary.midnights, midnights);
        QCOMPARE(session.startDate(), startDate);
    }

    void acrossMidnightGamesKeepTheirLength()
    {
        const JournalSession session
            = JournalReader::parse(w1252(u"23:59:50 - Début\r\n00:00:10 - Vérification : \r\n    "
                                         u"correct\r\n00:00:13 - Nouvelle partie\r\n00:01:00 - Fin\r\n"));
        QCOMPARE(session.games.size(), 2);
        // 23:59:50 to the correct check at 00:00:10 gives 20 s, and 00:00:13 to 00:01:00 gives 47
        // s, without a day being subtracted.
        QCOMPARE(session.games.at(0).seconds(), 20);
        QCOMPARE(session.games.at(1).seconds(), 47);
    }

    void profileNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        // Matching ignores case. Each name that is not accepted gives 0, and so do "-0" and "-01",
        // so 0 cannot tell these names apart.
        QTest::newRow("first") << "kolVUS-profil-1.txt" << 1;
        QTest::newRow("hundredth") << "kolVUS-profil-100.txt" << 100;
        QTest::newRow("past 100") << "kolVUS-profil-101.txt" << 101;
        QTest::newRow("other case") << "KOLVUS-PROFIL-3.TXT" << 3;
        QTest::newRow("leading zero") << "kolVUS-profil-01.txt" << 0;
        QTest::newRow("zero") << "kolVUS-profil-0.txt" << 0;
        QTest::newRow("no number") << "kolVUS-profil-.txt" << 0;
        QTest::newRow("letters") << "kolVUS-profil-1a.txt" << 0;
        QTest::newRow("a copy") << "kolVUS-profil-1.txt.bak" << 0;
        QTest::newRow("another file") << "notes.txt" << 0;
    }

    void profileNumbers()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(ProfileStore::profileNumber(name), number);
    }

    void folderOrderedByModificationTime()
    {
        QTemporaryDir dir;
        const QDateTime base(QDate(2024, 3, 4), QTime(10, 0));
        // Numbers are reused after 100, so 3 can be older than 1.
        writeFile(dir.filePath("kolVUS-profil-1.txt"), journal(knownJournal), base.addDays(2));
        writeFile(dir.filePath("kolVUS-profil-2.txt"), journal(knownJournal), base.addDays(3));
        writeFile(dir.filePath("kolVUS-profil-3.txt"), journal(knownJournal), base);
        writeFile(dir.filePath("kolVUS-profil-4.txt"), journal(knownJournal), base.addDays(3));
        writeFile(dir.filePath("notes.txt"), "pas un profil\r\n", base);
        QDir(dir.path()).mkdir("kolVUS-profil-5.txt");
        QFile(dir.filePath("kolVUS-profil-5.txt"))
            .setFileTime(base.addDays(9), QFileDevice::FileModificationTime);

        const QList<JournalSession> sessions = JournalReader::readFolder(dir.path());
        QStringList order;
        for (const JournalSession &session : sessions) {
            order << QString::number(session.profileNumber);
        }
        // Sessions come out oldest first by modification time: 3 (base), 1 (+2 days), 2 and 4
        // (both +3, in number order), then the folder named 5. notes.txt does not match the
        // profile name, so it is left out.
        QCOMPARE(order.join(u' '), QStringLiteral("3 1 2 4 5"));
        QVERIFY(sessions.at(0).readable);
        QCOMPARE(sessions.at(0).path, dir.filePath("kolVUS-profil-3.txt"));
        QCOMPARE(sessions.at(0).startDate(), QDate(2024, 3, 4));
        QVERIFY(!sessions.at(4).readable);
        // A folder with a profile's name still gives a session, unreadable and with its own note.
        QCOMPARE(sessions.at(4).note, QStringLiteral("C'est un dossier, pas un fichier."));
    }

    void filesNotRead_data()
    {
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<qint64>("folderBytes");
        QTest::addColumn<QString>("notes"); // per file, oldest first, "|" between; "" for a readable one

        // The limits in these rows are a few hundred bytes, so the megabyte figure in the notes
        // shows as 0.
        const QString budget = QStringLiteral(
            "Non lu : les journaux plus récents remplissent déjà les 0 Mo que le suivi lit en une fois.");
        QTest::newRow("within the limits") << qint64(10000) << qint64(10000) << "||";
        // Only the newest file, at 381 bytes, is over 370, so only the last note is set.
        QTest::newRow("one file too large")
            << qint64(370) << qint64(10000)
            << "||Le fichier est trop gros pour un journal (plus de 0 Mo) : il n'a "
               "pas été lu.";
        // 364, 364 and 381 bytes: the newest two fit in 800, the oldest is left out.
        QTest::newRow("folder over its budget") << qint64(10000) << qint64(800) << budget + "||";
        // 381 + 364 = 745 fits the budget exactly, so only the oldest file is left out.
        QTest::newRow("the newest two at the budget") << qint64(10000) << qint64(745) << budget + "||";
        // At 744 only the newest fits, because 381 + 364 = 745 is one byte too many, so both older
        // files are left out.
        QTest::newRow("one byte short of the newest two")
            << qint64(10000) << qint64(744) << budget + "|" + budget + "|";
        QTest::newRow("the largest file at the limit") << qint64(381) << qint64(10000) << "||";
        // A file of exactly maxBytes is read; one byte under its size in the limit rejects it.
        QTest::newRow("the largest file one byte over it")
            << qint64(380) << qint64(10000)
            << "||Le fichier est trop gros pour un journal (plus de 0 Mo) : il n'a "
               "pas été lu.";
    }

    void filesNotRead()
    {
        QFETCH(qint64, maxBytes);
        QFETCH(qint64, folderBytes);
        QFETCH(QString, notes);

        QTemporaryDir dir;
        const QDateTime base(QDate(2024, 3, 4), QTime(10, 0));
        QStringList lines = knownJournal;
        writeFile(dir.filePath("kolVUS-profil-1.txt"), journal(lines), base);
        writeFile(dir.filePath("kolVUS-profil-2.txt"), journal(lines), base.addDays(1));
        // The line "09:02:08 - Aide\r\n" is 8 + 3 + 4 + 2 = 17 bytes.
        lines << timed("09:02:08", JournalEvent::Help); // the newest file, 17 bytes longer
        writeFile(dir.filePath("kolVUS-profil-3.txt"), journal(lines), base.addDays(2));

        QStringList found;
        for (const JournalSession &session : JournalReader::readFolder(dir.path(), maxBytes, folderBytes)) {
            found << session.note;
            // In this folder each session is readable exactly when it has no note.
            QCOMPARE(session.readable, session.note.isEmpty());
        }
        QCOMPARE(found.join(u'|'), notes);
    }

    // Every session keeps what the one reading of the folder found: its games and the bytes it was read from,
    // whatever happens to its file afterwards.
    void gamesFromTheOneReading()
    {
        QTemporaryDir dir;
        const QDateTime base(QDate(2024, 3, 4), QTime(10, 0));
        const QString older = dir.filePath("kolVUS-profil-1.txt");
        writeFile(older, journal(knownJournal), base);
        writeFile(dir.filePath("kolVUS-profil-2.txt"), journal(knownJournal), base.addDays(1));
        const JournalSession parsed = JournalReader::parse(journal(knownJournal));
        const QList<JournalSession> sessions = JournalReader::readFolder(dir.path());
        // The older file is deleted after the reading; its session must still hold the games,
        // summary and bytes that were read before.
        QVERIFY(QFile::remove(older));
        QCOMPARE(sessions.size(), 2);
        for (const JournalSession &read : sessions) {
            QVERIFY(read.readable);
            QCOMPARE(read.summary, parsed.summary);
            QCOMPARE(read.games, parsed.games);
            QCOMPARE(read.text(), parsed.text());
        }
    }

#if defined(Q_OS_UNIX)
    // Each kind of entry a profile file's name can stand for, through symbolic links: only regular files are
    // opened (a pipe would block the reader for ever), and they are read whole.
    void entriesOfEveryKind()
    {
        QTemporaryDir dir;
        const auto at = [&](int n) { return dir.filePath(QStringLiteral("kolVUS-profil-%1.txt").arg(n)); };
        const QByteArray bytes = journal(knownJournal);
        writeFile(at(1), bytes);
        // Entry 2 is a link to the regular file 1, so it is read like 1.
        QVERIFY(QFile::link(at(1), at(2)));
        QVERIFY(QDir(dir.path()).mkdir(QFileInfo(at(3)).fileName()));
        QCOMPARE(::mkfifo(QFile::encodeName(at(4)).constData(), 0600), 0);
        // Entry 5 is a link to a name that does not exist.
        QVERIFY(QFile::link(dir.filePath("gone"), at(5)));
        writeFile(at(6), QByteArray());
        // Entry 7 links to itself, so opening it fails with too many levels of symbolic links.
        QVERIFY(QFile::link(at(7), at(7)));
        // A name that is not valid UTF-8 (Latin-1 "été") hides none of the entries listed after it.
        FILE *latin1 = std::fopen((QFile::encodeName(dir.path()) + "/\xe9t\xe9.txt").constData(), "w");
        QVERIFY(latin1 != nullptr);
        std::fclose(latin1);

        const struct
        {
            int number;
            const char *note; // empty for a journal
            qint64 size;
            // A dangling link and a looping link give no modification time, because the link's
            // target cannot be examined.
            bool dated;
        } cases[] = {
            { 1, "", bytes.size(), true },
            { 2, "", bytes.size(), true },
            { 3, "C'est un dossier, pas un fichier.", 0, true },
            { 4, "Ce n'est pas un fichier ordinaire : il n'a pas été lu.", 0, true },
            { 5, "Le fichier n'existe plus.", 0, false },
            { 6, "Le fichier est vide.", 0, true },
            { 7, "Le fichier ne peut pas être lu : Trop de niveaux de liens symboliques.", 0, false },
        };
        std::map<int, JournalSession> read;
        for (const JournalSession &session : JournalReader::readFolder(dir.path())) {
            read[session.profileNumber] = session;
        }
        // Exactly seven sessions come back, so the Latin-1 name makes no session and hides none of
        // the profile entries.
        QCOMPARE(read.size(), std::size(cases));
        for (const auto &expected : cases) {
            const JournalSession &session = read[expected.number];
            const QByteArray name = QByteArray::number(expected.number);
            QVERIFY2(session.note == QString::fromUtf8(expected.note), name + ": " + session.note.toUtf8());
            QCOMPARE(session.readable, session.note.isEmpty());
            QCOMPARE(session.size, expected.size);
            QCOMPARE(session.modified.isValid(), expected.dated);
            // Bytes are kept only for a readable session; every other kind keeps none and has a
            // size of 0.
            QCOMPARE(session.bytes, session.readable ? bytes : QByteArray());
        }
    }

    void modificationTimeAsTheLocalClockShowedIt_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QDateTime>("local");
        // Europe/Paris is UTC+1 in winter, so 23:30 UTC on the 15th is 00:30 local on the 16th;
        // the date changes too, and milliseconds are kept.
        QTest::newRow("winter, UTC+1") << QDateTime(QDate(2024, 1, 15), QTime(23, 30, 5, 250),
            QTimeZone::utc()) << QDateTime(QDate(2024, 1, 16), QTime(0, 30, 5, 250));
        QTest::newRow("summer, UTC+2") << QDateTime(QDate(2024, 7, 1), QTime(16, 0), QTimeZone::utc())
                                       << QDateTime(QDate(2024, 7, 1), QTime(18, 0));
        // At 01:00 UTC on that day the Paris clock jumps from 02:00 to 03:00, so one second later
        // is 03:00:01 local.
        QTest::newRow("just after the clocks went forward") << QDateTime(QDate(2024, 3, 31), QTime(1, 0, 1),
            QTimeZone::utc()) << QDateTime(QDate(2024, 3, 31), QTime(3, 0, 1));
    }

    void modificationTimeAsTheLocalClockShowedIt()
    {
        QFETCH(QDateTime, utc);
        QFETCH(QDateTime, local);
        const QByteArray zone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Paris");
        // tzset() makes the C library read the new TZ. The guard puts back the old value, or
        // removes the variable if it was unset, even when a comparison fails.
        tzset();
        const auto restoreZone = qScopeGuard([&] {
            hadZone ? qputenv("TZ", zone) : qunsetenv("TZ");
            tzset();
        });
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("kolVUS-profil-1.txt")), journal(knownJournal), utc);
        const QList<JournalSession> sessions = JournalReader::readFolder(dir.path());
        QCOMPARE(sessions.size(), 1);
        const QDateTime modified = sessions.at(0).modified;

        QCOMPARE(modified.date(), local.date());
        QCOMPARE(modified.time(), local.time());
        // Only the way the time is shown changes; the instant in milliseconds is the same as
        // written.
        QCOMPARE(modified.toMSecsSinceEpoch(), utc.toMSecsSinceEpoch());
    }
#endif

    void csvBytes()
    {
        JournalSession good = JournalReader::parse(journal(knownJournal));
        good.fileName = QStringLiteral("kolVUS-profil-1.txt");
        good.modified = QDateTime(QDate(2024, 3, 4), QTime(9, 2, 8));
        // The note of this unreadable file contains a semicolon and quotes, which the CSV has to
        // quote and double.
        JournalSession bad = JournalReader::parse("Note ; \"guillemets\"\r\n");
        bad.fileName = QStringLiteral("kolVUS-profil-2.txt");
        bad.modified = QDateTime(QDate(2024, 3, 5), QTime(14, 0));
        JournalSession cut = JournalReader::parse(w1252(u"09:00:01 - Début\r\n09:00:0"));
        cut.fileName = QStringLiteral("kolVUS-profil-3.txt");
        cut.modified = QDateTime(QDate(2024, 3, 6), QTime(9, 0, 2));

        // The table is UTF-8 with a byte-order mark, uses ';' as separator, CR LF line ends,
        // dd/MM/yyyy dates and h:mm:ss durations. The unreadable row keeps only its file name,
        // date and note. The cut row runs from 09:00:01 to 09:00:01 with a duration of 0:00:00,
        // "non" and its note. The last three columns are empty in each row.
        const QByteArray expected
            = "\xEF\xBB\xBF"
              "Fichier;Date;Heure de d\xC3\xA9"
              "but;Heure de fin;Dur\xC3\xA9"
              "e;"
              "Parties r\xC3\xA9ussies;V\xC3\xA9rifications correctes;"
              "Partiellement correctes ou vides;Incorrectes;Clics sur Aide;"
              "Aide la plus haute;Termin\xC3\xA9"
              "e par FIN;Remarque;Archive;\xC3\x89l\xC3\xA8ve;\xC3\x89"
              "dition\r\n"
              "kolVUS-profil-1.txt;04/03/2024;09:00:01;09:02:07;0:02:06;1;1;2;1;5;2;oui;;;;\r\n"
              "kolVUS-profil-2.txt;05/03/2024;;;;;;;;;;;"
              "\"Ligne 1 inconnue : \xC2\xAB Note ; \"\"guillemets\"\" \xC2\xBB.\";;;\r\n"
              "kolVUS-profil-3.txt;06/03/2024;09:00:01;09:00:01;0:00:00;0;0;0;0;0;0;non;"
              "Le fichier est coup\xC3\xA9 : sa derni\xC3\xA8re ligne (2) est incompl\xC3\xA8te, "
              "\xC2\xAB 09:00:0 \xC2\xBB.;;;\r\n";
        QCOMPARE(JournalReader::exportCsv({ good, bad, cut }), expected);
    }

    void durations_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << 45 << "45 s";
        // 724 = 12 × 60 + 4. Seconds that follow a larger unit are padded to two digits, and so
        // are minutes: 3725 = 3600 + 2 × 60 + 5 gives "1 h 02 min 05 s".
        QTest::newRow("minutes") << 724 << "12 min 04 s";
        QTest::newRow("hours") << 3725 << "1 h 02 min 05 s";
    }

    void durations()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(JournalReader::formatDuration(seconds), text);
    }
};

REGISTER_TEST(JournalReaderTest);
#include "test_journal_reader.moc"
