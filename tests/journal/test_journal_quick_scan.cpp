// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"
#include "journal/journal_quick_scan.h"
#include "journal/journal_scan.h"
#include "journal/profile_store.h"
#include "registry.h"

#include <QStringEncoder>
#include <QTest>

namespace {

// Encodes as Windows-1252, the journal's file encoding, where é takes one byte.
QByteArray w1252(QStringView text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// Turns a count of seconds into "HH:MM:SS - text", with the hour taken mod 24: 86403 gives
// "00:00:03 - ".
QString timed(int seconds, QStringView text)
{
    return QStringLiteral("%1:%2:%3 - ")
               .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
               .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
               .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        + text.toString();
}

// A session of `games` games from 23:00 on, one line every 3 seconds, so that it runs past midnight: game g
// has g % 4 help clicks, then a wrong check and a correct one; "Fin" last.
QByteArray longSession(int games)
{
    // The clock advances 3 seconds before each stamp, and verdict lines carry none. For 2000 games
    // there are 1999 "Nouvelle partie" lines, 3000 help lines, 4000 checks and 4 more lines. That
    // is about 9003 stamps, or 27009 seconds, so the session ends near 06:30.
    QStringList lines;
    int clock = 23 * 3600;
    const auto event = [&](QStringView text) { lines << timed(clock += 3, text); };
    event(JournalEvent::Start);
    for (int game = 0; game < games; ++game) {
        if (game > 0) {
            event(JournalEvent::NewGame);
        }
        for (int help = 0; help < game % 4; ++help) {
            event(JournalEvent::Help);
        }
        event(JournalEvent::Check);
        lines << VerdictLine::Incorrect.toString();
        event(JournalEvent::Check);
        lines << VerdictLine::Correct.toString();
    }
    event(JournalEvent::FinalCheck);
    event(JournalEvent::Check);
    lines << VerdictLine::Empty.toString();
    event(JournalEvent::End);
    // The lines go through the store's own encoder, so the bytes are in the form the game saves.
    return ProfileStore::encodeJournal(lines);
}

// Sixteen lines: the quick scan's tally takes the lines sixteen at a time.
QByteArray sixteenLines(QStringView last)
{
    QString text = QStringLiteral("09:00:00 - Début\r\n");
    for (int line = 2; line < 16; ++line) {
        text += QStringLiteral("09:00:%1 - Aide\r\n").arg(line, 2, 10, QLatin1Char('0'));
    }
    return w1252(text + last.toString());
}

} // namespace

// The quick scan reads the journals the game wrote, and leaves anything else to the general scan: where it
// reads a file, it must find the very summary that the general scan finds.
class JournalQuickScanTest : public QObject
{
    Q_OBJECT

private slots:
    void sameSummaryOrNone_data()
    {
        // The quick flag tells whether the quick scan returns a summary at all.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("quick"); // the quick scan reads it

        const QString start = QStringLiteral("09:00:01 - Début\r\n");
        const auto journal = [&](QStringView rest) { return w1252(start + rest.toString()); };
        // The rows down to the long session are journals the quick scan must read: both line ends,
        // hours of one or two digits, midnight, a clock set slightly back, and sixteen-line
        // blocks.
        QTest::newRow("every event and verdict") << journal(
            u"09:00:30 - Aide\r\n09:00:35 - Aide\r\n09:00:41 - Vérification : \r\n    incorrect\r\n"
            u"09:00:50 - Vérification : \r\n    correct incomplet\r\n09:01:20 - Vérification : \r\n"
            u"    correct\r\n09:01:23 - Nouvelle partie\r\n09:01:30 - Aide\r\n"
            u"09:02:05 - Vérification finale automatique\r\n09:02:05 - Vérification : \r\n"
            u"    vide\r\n09:02:07 - Fin\r\n") << true;
        QTest::newRow("LF line ends")
            << w1252(u"09:00:01 - Début\n09:00:02 - Vérification : \n    vide\n09:00:03 - Fin\n") << true;
        QTest::newRow("hours of one digit, then two")
            << w1252(u"9:59:58 - Début\r\n9:59:59 - Aide\r\n10:00:00 - Aide\r\n10:00:01 - Fin\r\n") << true;
        QTest::newRow("no Début: the first deal failed")
            << w1252(u"09:00:01 - Aide\r\n09:00:02 - Aide\r\n") << true;
        QTest::newRow("three help clicks in a game, one in the next") << journal(
            u"09:00:02 - Aide\r\n09:00:03 - Aide\r\n09:00:04 - Aide\r\n09:00:05 - Nouvelle partie\r\n"
            u"09:00:06 - Aide\r\n") << true;
        QTest::newRow("one help click in each game")
            << journal(u"09:00:02 - Aide\r\n09:00:05 - Nouvelle partie\r\n09:00:06 - Aide\r\n") << true;
        QTest::newRow("across midnight")
            << w1252(u"23:59:50 - Début\r\n00:00:10 - Aide\r\n00:01:00 - Fin\r\n") << true;
        QTest::newRow("clock set back a little")
            << w1252(u"10:00:05 - Début\r\n10:00:00 - Aide\r\n10:00:30 - Fin\r\n") << true;
        QTest::newRow("last second of the day") << w1252(u"23:59:59 - Début\r\n") << true;
        QTest::newRow("sixteen lines") << sixteenLines(u"09:00:16 - Fin\r\n") << true;
        QTest::newRow("a long session past midnight") << longSession(2000) << true;

        // From here on the quick scan must give no summary, leaving the file to the general scan.
        QTest::newRow("sixteen lines, a check last")
            << sixteenLines(u"09:00:16 - Vérification : \r\n") << false;
        QTest::newRow("verdict without a check") << journal(u"    correct\r\n") << false;
        QTest::newRow("check without its verdict")
            << journal(u"09:00:02 - Vérification : \r\n09:00:03 - Aide\r\n") << false;
        QTest::newRow("Début further down") << w1252(u"09:00:01 - Aide\r\n09:00:02 - Début\r\n") << false;
        QTest::newRow("hour 24") << journal(u"24:00:00 - Aide\r\n") << false;
        QTest::newRow("hour 24 last") << w1252(u"24:00:00 - Début\r\n") << false;
        QTest::newRow("minutes 60") << journal(u"09:60:00 - Aide\r\n") << false;
        QTest::newRow("blank line") << journal(u"\r\n09:00:02 - Aide\r\n") << false;
        QTest::newRow("no line end after Fin") << journal(u"09:00:09 - Fin") << false;
        QTest::newRow("trailing space") << journal(u"09:00:02 - Aide \r\n") << false;
        QTest::newRow("one letter changed")
            << journal(u"09:00:02 - Vérificatian : \r\n    vide\r\n") << false;
        QTest::newRow("12-hour clock") << w1252(u"9:00:01 AM - Début\r\n") << false;
        // Five bytes are fewer than any stamped line can have.
        QTest::newRow("shorter than any line") << QByteArray("Fin\r\n") << false;
        QTest::newRow("a line longer than compared")
            << journal(u"09:00:02 - Vérification finale automatique et encore\r\n") << false;
        QTest::newRow("a line longer than 64 bytes") << journal(
            QStringLiteral("09:00:02 - Aide") + QString(70, u'e') + QStringLiteral("\r\n09:00:03 - Fin\r\n"))
                                                     << false;
        // In UTF-8 é takes two bytes, so these bytes differ from the Windows-1252 file form.
        QTest::newRow("saved again as UTF-8")
            << (start + QStringLiteral("09:00:02 - Aide\r\n")).toUtf8() << false;
    }

    void sameSummaryOrNone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, quick);

        // With the processor's widest instructions, and with SSE2 alone as on older processors.
        for (const auto lanes : { JournalQuickScan::Lanes::Widest, JournalQuickScan::Lanes::Sse2 }) {
            const std::optional<JournalScan::Result> fast = JournalQuickScan::summary(bytes, lanes);
            QCOMPARE(fast.has_value(), quick);
            // When the quick scan declines, nothing is compared, and the general scan's reading of
            // that file is not checked here.
            if (!fast) {
                continue;
            }
            const JournalScan::Result general = JournalScan::scan(bytes, JournalScan::Keep::Summary);
            // The general scan must report no problem and no cut. Otherwise a quick summary could
            // match a partial reading.
            QCOMPARE(general.problem, QString());
            QCOMPARE(general.cutNote, QString());
            // Comparing field by field names the first field that differs. The final == covers any
            // summary field not listed.
            QCOMPARE(fast->recordCount, general.recordCount);
            QCOMPARE(fast->summary.startTime, general.summary.startTime);
            QCOMPARE(fast->summary.endTime, general.summary.endTime);
            QCOMPARE(fast->summary.duration, general.summary.duration);
            QCOMPARE(fast->summary.midnights, general.summary.midnights);
            QCOMPARE(fast->summary.helpClicks, general.summary.helpClicks);
            QCOMPARE(fast->summary.highestHelpLevel, general.summary.highestHelpLevel);
            QVERIFY(fast->summary == general.summary);
        }
    }
};

REGISTER_TEST(JournalQuickScanTest);
#include "test_journal_quick_scan.moc"
