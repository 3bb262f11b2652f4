// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "suivi/reading/journal_parser.h"
#include "suivi/sessions/learner_folder.h"
#include "suivi/sessions_view.h"

#include <QChart>
#include <QGraphicsTextItem>
#include <QToolTip>

using namespace learner_folder;

namespace {

// count sessions of the longer journal, perDay a day from Friday 1 March 2024 on.
QList<JournalSession> sessionsOverDays(int count, int perDay)
{
    QList<JournalSession> sessions;
    for (int i = 0; i < count; ++i) {
        JournalSession session = JournalReader::parse(longer);
        session.fileName = QStringLiteral("kolVUS-profil-%1.txt").arg(i + 1);
        session.modified = QDateTime(QDate(2024, 3, 1).addDays(i / perDay), QTime(11, 0).addSecs(i % perDay));
        sessions << session;
    }
    return sessions;
}

// Where the chart's view shows a point of its bars' values.
QPoint barPoint(const ProgressChart &chart, qreal bar, qreal value)
{
    QAbstractSeries *bars = chart.chart()->series().constFirst();
    return chart.mapFromScene(chart.chart()->mapToPosition(QPointF(bar, value), bars));
}

// Checks the dates under the bars as the adult sees them: each drawn whole, centred under its own bar, inside
// the view and clear of the next, one bar in k and the newest among them. Gives the bars labelled.
void checkDrawnDates(const ProgressChart &chart, QList<int> *labelled)
{
    const QStringList categories = chart.categories();
    QList<const QGraphicsTextItem *> drawn;
    for (const QGraphicsItem *item : chart.scene()->items()) {
        const auto *text = qgraphicsitem_cast<const QGraphicsTextItem *>(item);
        if (text && text->isVisible() && categories.contains(text->toPlainText())) {
            drawn << text;
        }
    }
    const auto place = [&](const QGraphicsTextItem *text) {
        return chart.mapFromScene(text->sceneBoundingRect()).boundingRect();
    };
    std::sort(drawn.begin(), drawn.end(), [&](const QGraphicsTextItem *a, const QGraphicsTextItem *b) {
        return place(a).left() < place(b).left();
    });
    QStringList texts;
    labelled->clear();
    for (const QGraphicsTextItem *text : std::as_const(drawn)) {
        texts << text->toPlainText();
        *labelled << int(categories.indexOf(texts.constLast()));
    }
    QCOMPARE(texts, chart.shownLabels());
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.constLast(), categories.constLast());
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QRect rect = place(drawn.at(i));
        QVERIFY2(chart.viewport()->rect().contains(rect), qPrintable(texts.at(i)));
        QVERIFY2(std::abs(rect.center().x() - barPoint(chart, labelled->at(i), 0).x()) <= 1,
            qPrintable(texts.at(i)));
        if (i > 0) {
            QVERIFY2(place(drawn.at(i - 1)).right() < rect.left(), qPrintable(texts.at(i)));
        }
        if (i > 1) {
            QCOMPARE(labelled->at(i) - labelled->at(i - 1), labelled->at(1) - labelled->at(0));
        }
    }
}

} // namespace

class ProgressChartTest : public QObject
{
    Q_OBJECT

private slots:
    void chartDatesOneInK_data()
    {
        QTest::addColumn<int>("sessions");
        QTest::addColumn<int>("perDay");
        QTest::addColumn<bool>("everyDate");

        QTest::newRow("one session") << 1 << 1 << true;
        QTest::newRow("three sessions: every date") << 3 << 1 << true;
        QTest::newRow("sixty sessions: one date in k") << 60 << 1 << false;
        QTest::newRow("four sessions a day: numbered dates") << 40 << 4 << false;
    }

    void chartDatesOneInK()
    {
        QFETCH(int, sessions);
        QFETCH(int, perDay);
        QFETCH(bool, everyDate);

        ProgressChart chart;
        chart.setSessions(sessionsOverDays(sessions, perDay));
        chart.resize(460, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();
        QList<int> labelled;
        checkDrawnDates(chart, &labelled);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(labelled.size() == sessions, everyDate);

        if (!everyDate) {
            // A wider chart has room for more of them.
            chart.resize(1200, 300);
            QCoreApplication::processEvents();
            QList<int> wider;
            checkDrawnDates(chart, &wider);
            QVERIFY2(wider.size() > labelled.size(), qPrintable(chart.shownLabels().join(u' ')));
        }
    }

    void chartValuesWholeAndRound_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("highest"); // checks of the busiest session

        QTest::newRow("a low chart") << 190 << 18;
        QTest::newRow("a low chart, long sessions") << 190 << 2400;
        QTest::newRow("a very low chart") << 130 << 9;
        QTest::newRow("a tall chart") << 600 << 18;
        QTest::newRow("a tall chart, an odd top") << 600 << 73;
    }

    // The values beside the bars as the adult reads them: each drawn whole (Qt Charts writes "..." for a
    // label that has no room), from 0 up at least to the highest bar, a round step apart.
    void chartValuesWholeAndRound()
    {
        QFETCH(int, height);
        QFETCH(int, highest);

        QList<JournalSession> sessions = sessionsOverDays(5, 1);
        for (JournalSession &session : sessions) {
            session.summary.checks = { 1, 1, 1, 0 };
            session.summary.gamesFinished = 1;
        }
        sessions[2].summary.checks = { highest, 0, 0, 0 };
        ProgressChart chart;
        chart.setSessions(sessions);
        chart.resize(460, height);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();

        const QRectF plot = chart.chart()->plotArea();
        QList<std::pair<qreal, QString>> values; // from the bottom up
        for (const QGraphicsItem *item : chart.scene()->items()) {
            const auto *text = qgraphicsitem_cast<const QGraphicsTextItem *>(item);
            const QRectF place = text ? text->sceneBoundingRect() : QRectF();
            if (text && text->isVisible() && place.right() <= plot.left() + 1
                && place.center().y() >= plot.top() - place.height()
                && place.center().y() <= plot.bottom() + place.height()) {
                values.append({ -place.center().y(), text->toPlainText() });
            }
        }
        std::sort(values.begin(), values.end());
        QStringList texts;
        for (const auto &value : std::as_const(values)) {
            texts << value.second;
        }
        const QString shown = texts.join(u' ');
        QVERIFY2(values.size() >= 3, qPrintable(shown));
        QList<int> numbers;
        for (const QString &text : std::as_const(texts)) {
            bool whole = false;
            numbers << text.toInt(&whole);
            QVERIFY2(whole, qPrintable(shown));
        }
        const int step = numbers.at(1) - numbers.at(0);
        int power = step;
        while (power % 10 == 0) {
            power /= 10;
        }
        QVERIFY2(numbers.constFirst() == 0 && (power == 1 || power == 2 || power == 5), qPrintable(shown));
        for (qsizetype i = 1; i < numbers.size(); ++i) {
            QVERIFY2(numbers.at(i) - numbers.at(i - 1) == step, qPrintable(shown));
        }
        QVERIFY2(numbers.constLast() >= highest && numbers.constLast() < highest + step, qPrintable(shown));
    }

    // A chart too narrow for its legend cuts the names short, and gives each whole in its tool tip.
    void narrowLegendTellsItsNames()
    {
        ProgressChart chart;
        chart.setSessions(sessionsOverDays(3, 1));
        chart.resize(280, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();
        QStringList tips;
        for (const QGraphicsItem *item : chart.scene()->items()) {
            if (item->isVisible() && !item->toolTip().isEmpty()) {
                tips << item->toolTip();
            }
        }
        QVERIFY2(tips.contains(QStringLiteral("Partielles ou vides")), qPrintable(tips.join(u'|')));
    }

    void barsAnswerTheMouse()
    {
        LearnerFolder learner;
        Seams seams;
        SuiviWindow window(seams.options(learner.profiles()));
        const SessionsView view(window);
        QVERIFY(view.read());
        window.resize(1024, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const ProgressChart *chart = view.chart;
        QCOMPARE(view.table->currentIndex().row(), 3);

        // The first bar is the first session's: its tip names it, a click chooses it.
        const QPoint first = barPoint(*chart, 0, 0.5);
        QTest::mouseMove(chart->viewport(), first);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(
            QToolTip::text().contains(QStringLiteral("lundi 4 mars 2024, 09:00:01 (kolVUS-profil-1.txt)")),
            qPrintable(QToolTip::text()));
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(view.table->currentIndex().row(), 0);
        // The bad file has no bar: the last one is the fourth file's.
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, barPoint(*chart, 2, 0.5));
        QCOMPARE(view.table->currentIndex().row(), 3);
    }
};

REGISTER_TEST(ProgressChartTest);
#include "test_progress_chart.moc"
