// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "suivi/sessions/chart_model.h"

namespace {

// A journal ended on `day` of March 2024 (0 for a file that is not one), with its checks and games.
JournalSession session(int day, CheckCounts checks = {}, int games = 0)
{
    // A session is readable only for a day above 0.
    JournalSession session;
    session.readable = day > 0;
    // Using std::max keeps day 0 on a valid date, 1 March, so an unreadable session still has a
    // well-formed time.
    session.modified = QDateTime(QDate(2024, 3, std::max(day, 1)), QTime(10, 0));
    session.summary.checks = checks;
    session.summary.gamesFinished = games;
    return session;
}

} // namespace

class ChartModelTest : public QObject
{
    Q_OBJECT

private slots:
    void barsOfTheJournals_data()
    {
        QTest::addColumn<QList<JournalSession>>("sessions");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<int>("highest");

        QTest::newRow("none") << QList<JournalSession> {} << QStringList {} << QList<int> {} << 0;
        // The expected highest is the taller of a bar's checks stacked and its games. Here 2+1+3+1
        // = 7 beats 2 games, while the games row below gives 12 over a stack of 1.
        QTest::newRow("one session") << QList { session(4, { 2, 1, 3, 1 }, 2) } << QStringList { "04/03" }
                                     << QList { 0 } << 7;
        // The middle session is unreadable and gets no bar, so the indexes skip 1. A bar's session
        // field points back into the given list.
        QTest::newRow("a file that is no journal has no bar")
            << QList { session(4, { 1, 0, 0, 0 }, 1), session(0), session(6, { 0, 0, 9, 0 }) }
            << QStringList { "04/03", "06/03" } << QList { 0, 2 } << 9;
        // Labels follow the list's order, not the date. The fourth session is the third one on 4
        // March, so it reads (3), though a 5 March session comes between.
        QTest::newRow("three sessions a day, numbered")
            << QList { session(4), session(4), session(5), session(4) }
            << QStringList { "04/03", "04/03 (2)", "05/03", "04/03 (3)" } << QList { 0, 1, 2, 3 } << 0;
        QTest::newRow("games above the checks")
            << QList { session(11, { 1, 0, 0, 0 }, 12), session(12, { 1, 0, 0, 0 }, 12) }
            << QStringList { "11/03", "12/03" } << QList { 0, 1 } << 12;
    }

    // One bar a journal, dated so that no two read alike, its checks stacked from correct up.
    void barsOfTheJournals()
    {
        QFETCH(QList<JournalSession>, sessions);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, indexes);
        QFETCH(int, highest);

        const QList<ChartBar> bars = ChartModel::bars(sessions);
        QStringList shown;
        QList<int> given;
        for (const ChartBar &bar : bars) {
            shown << bar.label;
            given << bar.session;
            // Looking up the summary through bar.session checks that each bar carries the figures
            // of the session it points to.
            const SessionSummary &s = sessions.at(bar.session).summary;
            QCOMPARE(bar.correct, s.checks.correct);
            QCOMPARE(bar.partial, s.checks.incomplete + s.checks.empty);
            QCOMPARE(bar.incorrect, s.checks.incorrect);
            QCOMPARE(bar.games, s.gamesFinished);
        }
        QCOMPARE(shown, labels);
        QCOMPARE(given, indexes);
        QCOMPARE(ChartModel::highest(bars), highest);
    }

    void valuesRoundAndWhole_data()
    {
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("room"); // intervals the plot's height has room for
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("step");

        // For highest 18 and room 4, a step of 2 would need 9 intervals, so the step is 5 and the
        // top rounds up to 20. With room 12, a step of 2 fits and the top stays 18. Steps in these
        // rows are 1, 2 or 5 times a power of ten. An empty chart still gets a top of 4, no room
        // still gives one interval, and room for 40 still yields ten intervals.
        QTest::newRow("an empty chart") << 0 << 8 << 4 << 1;
        QTest::newRow("fewer checks than four") << 3 << 8 << 4 << 1;
        QTest::newRow("a top on a tick") << 20 << 4 << 20 << 5;
        QTest::newRow("a low plot") << 18 << 4 << 20 << 5;
        QTest::newRow("a tall plot") << 18 << 12 << 18 << 2;
        QTest::newRow("an odd top") << 73 << 10 << 80 << 10;
        QTest::newRow("long sessions in a low plot") << 2400 << 3 << 3000 << 1000;
        QTest::newRow("no room at all") << 9 << 0 << 10 << 10;
        QTest::newRow("ten intervals at most") << 100 << 40 << 100 << 10;
    }

    void valuesRoundAndWhole()
    {
        QFETCH(int, highest);
        QFETCH(int, room);
        QFETCH(int, top);
        QFETCH(int, step);

        QCOMPARE(ChartModel::valueAxis(highest, room), (ValueAxis { top, step }));
    }

    void datesOneInK_data()
    {
        QTest::addColumn<int>("bars");
        QTest::addColumn<qreal>("share"); // of the plot's width, a bar's
        QTest::addColumn<qreal>("labelRoom");
        QTest::addColumn<QList<int>>("labelled");

        // labelStep gives k from how many bar shares one label needs. A label of 50 over a share
        // of 20 needs 2.5, so every third bar is labelled; over 15 it needs every fourth.
        QTest::newRow("none") << 0 << 100.0 << 50.0 << QList<int> {};
        QTest::newRow("one bar") << 1 << 300.0 << 50.0 << QList { 0 };
        QTest::newRow("room for each") << 3 << 50.0 << 50.0 << QList { 0, 1, 2 };
        QTest::newRow("one in three, the oldest labelled") << 10 << 20.0 << 50.0 << QList { 0, 3, 6, 9 };
        // Counting from the newest bar, 9, keeps it labelled: bars 9, 5 and 1, so the oldest gets
        // no date.
        QTest::newRow("one in four, counted from the newest") << 10 << 15.0 << 50.0 << QList { 1, 5, 9 };
        // A label wider than all 3000 bars together leaves only the newest bar labelled.
        QTest::newRow("a long span: the newest alone") << 3000 << 0.1 << 400.0 << QList { 2999 };
    }

    void datesOneInK()
    {
        QFETCH(int, bars);
        QFETCH(qreal, share);
        QFETCH(qreal, labelRoom);
        QFETCH(QList<int>, labelled);

        QCOMPARE(ChartModel::labelledBars(bars, ChartModel::labelStep(share, labelRoom)), labelled);
    }
};

REGISTER_TEST(ChartModelTest);
#include "test_chart_model.moc"
