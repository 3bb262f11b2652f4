// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "suivi/reading/journal_parser.h"
#include "suivi/sessions/chart_painting.h"
#include "suivi/sessions/learner_folder.h"
#include "suivi/sessions_view.h"

#include <QToolTip>
#include <array>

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

// The chart at a size, shown as the adult sees it.
bool show(ProgressChart &chart, QSize size)
{
    chart.resize(size);
    chart.show();
    return QTest::qWaitForWindowExposed(&chart);
}

QImage rendered(ProgressChart &chart)
{
    QImage image(chart.size(), QImage::Format_RGB32);
    chart.render(&image);
    return image;
}

bool near(QRgb pixel, const QColor &colour, int by)
{
    return std::abs(qRed(pixel) - colour.red()) <= by && std::abs(qGreen(pixel) - colour.green()) <= by
        && std::abs(qBlue(pixel) - colour.blue()) <= by;
}

// Whether some text is drawn in the rectangle: a pixel as dark as letters are.
bool inked(const QImage &image, const QRectF &rect)
{
    const QRect pixels = rect.toAlignedRect() & image.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

// Checks the dates under the bars as the adult sees them: each drawn whole, centred under its own bar, inside
// the chart and clear of the next, one bar in k and the newest among them. Gives the bars labelled.
void checkDrawnDates(ProgressChart &chart, QList<int> *labelled)
{
    const QStringList categories = chart.categories();
    const ChartLayout &layout = chart.chartLayout();
    const QImage image = rendered(chart);
    *labelled = layout.labelledBars;
    QCOMPARE(layout.dates.size(), labelled->size());
    QVERIFY(!labelled->isEmpty());
    QCOMPARE(labelled->constLast(), categories.size() - 1);
    for (qsizetype i = 0; i < layout.dates.size(); ++i) {
        const ChartText &date = layout.dates.at(i);
        QCOMPARE(date.text, categories.at(labelled->at(i)));
        QVERIFY2(QRectF(chart.rect()).contains(date.rect), qPrintable(date.text));
        QVERIFY2(date.rect.top() >= layout.plot.bottom(), qPrintable(date.text));
        QVERIFY2(inked(image, date.rect), qPrintable(date.text));
        QVERIFY2(std::abs(date.rect.center().x() - layout.position(labelled->at(i), 0).x()) <= 1,
            qPrintable(date.text));
        if (i > 0) {
            QVERIFY2(layout.dates.at(i - 1).rect.right() < date.rect.left(), qPrintable(date.text));
        }
        if (i > 1) {
            QCOMPARE(labelled->at(i) - labelled->at(i - 1), labelled->at(1) - labelled->at(0));
        }
    }
}

// Each session's checks (correct, partly correct, incorrect) and games finished.
using Figures = QList<std::array<int, 4>>;

// Sessions with the given checks (correct, partly correct, incorrect) and games finished.
QList<JournalSession> sessionsWith(const Figures &figures)
{
    QList<JournalSession> sessions = sessionsOverDays(int(figures.size()), 1);
    for (qsizetype i = 0; i < figures.size(); ++i) {
        const auto [correct, partial, incorrect, games] = figures.at(i);
        sessions[i].summary.checks = { correct, partial, incorrect, 0 };
        sessions[i].summary.gamesFinished = games;
    }
    return sessions;
}

Figures repeated(int count, std::array<int, 4> figures)
{
    return Figures(count, figures);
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
        QTest::newRow("a year of sessions, ten a day") << 3000 << 10 << false;
    }

    void chartDatesOneInK()
    {
        QFETCH(int, sessions);
        QFETCH(int, perDay);
        QFETCH(bool, everyDate);

        ProgressChart chart;
        chart.setSessions(sessionsOverDays(sessions, perDay));
        QVERIFY(show(chart, QSize(460, 300)));
        QList<int> labelled;
        checkDrawnDates(chart, &labelled);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(labelled.size() == sessions, everyDate);

        if (!everyDate) {
            // A wider chart has room for more of them.
            chart.resize(1200, 300);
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

    // The values beside the bars as the adult reads them: each drawn whole, level with its tick and clear
    // of its neighbours, from 0 up at least to the highest bar, a round step apart.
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
        QVERIFY(show(chart, QSize(460, height)));

        const ChartLayout &layout = chart.chartLayout();
        const QImage image = rendered(chart);
        QStringList texts;
        for (const ChartText &label : layout.valueLabels) {
            texts << label.text;
        }
        const QString shown = texts.join(u' ');
        QVERIFY2(texts.size() >= 3, qPrintable(shown));
        QList<int> numbers;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const ChartText &label = layout.valueLabels.at(i);
            bool whole = false;
            numbers << label.text.toInt(&whole);
            QVERIFY2(whole, qPrintable(shown));
            QVERIFY2(QRectF(chart.rect()).contains(label.rect) && label.rect.right() <= layout.plot.left(),
                qPrintable(label.text));
            QVERIFY2(inked(image, label.rect), qPrintable(label.text));
            QVERIFY2(std::abs(label.rect.center().y() - layout.position(0, numbers.constLast()).y()) <= 1,
                qPrintable(label.text));
            if (i > 0) {
                QVERIFY2(label.rect.bottom() <= layout.valueLabels.at(i - 1).rect.top(), qPrintable(shown));
            }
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

    void seriesWhereTheirSessionsAre_data()
    {
        QTest::addColumn<Figures>("figures");

        QTest::newRow("one session") << Figures { { 2, 2, 2, 9 } };
        QTest::newRow("three sessions") << Figures { { 1, 2, 3, 8 }, { 4, 0, 1, 8 }, { 0, 3, 0, 8 } };
        QTest::newRow("a session without checks") << Figures { { 0, 0, 0, 5 }, { 3, 1, 0, 5 } };
        QTest::newRow("thirty sessions") << repeated(30, { 2, 1, 1, 7 });
    }

    // Each verdict's colour where its part of a session's bar stands, the line's where its games are, and
    // each series' colour on its swatch in the legend.
    void seriesWhereTheirSessionsAre()
    {
        QFETCH(Figures, figures);

        ProgressChart chart;
        chart.setSessions(sessionsWith(figures));
        QVERIFY(show(chart, QSize(460, 300)));
        const ChartLayout &layout = chart.chartLayout();
        const QImage image = rendered(chart);
        const auto colourAt = [&](QPointF point) { return image.pixel(point.toPoint()); };
        for (qsizetype bar = 0; bar < figures.size(); ++bar) {
            int base = 0;
            for (int series = 0; series < 3; ++series) {
                const int value = figures.at(bar).at(series);
                if (value > 0) {
                    const QRgb pixel = colourAt(layout.position(qreal(bar), base + value / 2.0));
                    QVERIFY2(near(pixel, chartSeriesColour(series), 2),
                        qPrintable(
                            QStringLiteral("bar %1, series %2: %3").arg(bar).arg(series).arg(pixel, 0, 16)));
                }
                base += value;
            }
            QVERIFY2(
                near(colourAt(layout.position(qreal(bar), figures.at(bar).at(3))), chartSeriesColour(3), 2),
                qPrintable(QStringLiteral("bar %1's games").arg(bar)));
            // Above the bar and below the line, the chart's white.
            const int gap = (base + figures.at(bar).at(3)) / 2;
            if (gap > base && gap < figures.at(bar).at(3) - 1) {
                QVERIFY(near(colourAt(layout.position(qreal(bar) + 0.25, gap + 0.5)), Qt::white, 40));
            }
        }
        QCOMPARE(layout.legend.size(), 4);
        for (int series = 0; series < 4; ++series) {
            QVERIFY2(near(colourAt(layout.legend.at(series).swatch.center()), chartSeriesColour(series), 2),
                qPrintable(layout.legend.at(series).wholeName));
        }
    }

    void nothingDrawnOutsideThePlot_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("sessions");

        QTest::newRow("three sessions") << QSize(460, 300) << 3;
        QTest::newRow("sixty sessions") << QSize(460, 300) << 60;
        QTest::newRow("the smallest chart") << QSize(260, 200) << 60;
        QTest::newRow("more sessions than pixels") << QSize(460, 300) << 3000;
    }

    // Points on the plot's edges, at 0 and at the top, are cut at the plot's edges: the series' colours are
    // nowhere but in the plot and on the legend's swatches.
    void nothingDrawnOutsideThePlot()
    {
        QFETCH(QSize, size);
        QFETCH(int, sessions);

        Figures figures;
        for (int i = 0; i < sessions; ++i) {
            figures << (i % 2 == 0 ? std::array { 0, 0, 0, 0 } : std::array { 10, 0, 0, 10 });
        }
        ProgressChart chart;
        chart.setSessions(sessionsWith(figures));
        QVERIFY(show(chart, size));
        const ChartLayout &layout = chart.chartLayout();
        QCOMPARE(layout.values.top, 10);
        const QImage image = rendered(chart);
        // Each point is drawn, up to the plot's edge.
        for (int i = 0; i < sessions; ++i) {
            const QPoint inside = i % 2 == 0 ? QPoint(0, -1) : QPoint(0, 1);
            const QPointF point = layout.position(i, figures.at(i).at(3));
            QVERIFY2(
                near(image.pixel(QPoint(int(point.x()), int(point.y())) + inside), chartSeriesColour(3), 2),
                qPrintable(QString::number(i)));
        }
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRectF pixel(x, y, 1, 1);
                bool allowed = pixel.intersects(layout.plot);
                for (const LegendEntry &entry : layout.legend) {
                    allowed = allowed || pixel.intersects(entry.swatch);
                }
                for (const int series : { 0, 2, 3 }) { // grey, like the texts' edges, is left out
                    QVERIFY2(allowed || !near(image.pixel(x, y), chartSeriesColour(series), 24),
                        qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                }
            }
        }
    }

    // The pointer on a point, or anywhere above or below it in its session's share of the plot, tells that
    // session's figures; it tells nothing off the plot.
    void pointTellsItsSession()
    {
        ProgressChart chart;
        QList<JournalSession> sessions = sessionsWith({ { 1, 0, 0, 1 }, { 3, 4, 2, 6 } });
        sessions[1].summary.checks.empty = 1;
        chart.setSessions(sessions);
        QVERIFY(show(chart, QSize(460, 300)));
        const ChartLayout &layout = chart.chartLayout();

        QTest::mouseMove(&chart, layout.position(1, 6).toPoint());
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(),
            QStringLiteral("samedi 2 mars 2024, 10:00:00 (kolVUS-profil-2.txt)\n"
                           "3 correctes, 5 partielles ou vides, 2 incorrectes\n6 parties réussies"));
        QTest::mouseMove(&chart, layout.position(0, layout.values.top - 0.5).toPoint());
        QTRY_VERIFY(QToolTip::text().startsWith(
            QStringLiteral("vendredi 1 mars 2024, 10:00:00 (kolVUS-profil-1.txt)\n")));
        QTest::mouseMove(&chart, layout.title.rect.center().toPoint());
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void narrowLegendTellsItsNames_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");

        QTest::newRow("a narrow chart") << 280 << true;
        QTest::newRow("a wide chart") << 700 << false;
    }

    // A chart too narrow for its legend cuts the names short, and gives each whole in its tool tip.
    void narrowLegendTellsItsNames()
    {
        QFETCH(int, width);
        QFETCH(bool, cut);

        ProgressChart chart;
        chart.setSessions(sessionsOverDays(3, 1));
        QVERIFY(show(chart, QSize(width, 300)));
        const ChartLayout &layout = chart.chartLayout();
        const QImage image = rendered(chart);
        QStringList names;
        for (qsizetype i = 0; i < layout.legend.size(); ++i) {
            const LegendEntry &entry = layout.legend.at(i);
            names << entry.wholeName;
            QVERIFY2(QRectF(chart.rect()).contains(entry.swatch.united(entry.name.rect)),
                qPrintable(entry.wholeName));
            QVERIFY2(inked(image, entry.name.rect), qPrintable(entry.wholeName));
            QCOMPARE(entry.name.text != entry.wholeName, cut);
            if (i > 0) {
                QVERIFY(layout.legend.at(i - 1).name.rect.right() < entry.swatch.left());
            }
        }
        QCOMPARE(
            names, (QStringList { "Correctes", "Partielles ou vides", "Incorrectes", "Parties réussies" }));
        if (cut) {
            QTest::mouseMove(&chart, layout.legend.at(1).name.rect.center().toPoint());
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), QStringLiteral("Partielles ou vides"));
        }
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
        ProgressChart *chart = view.chart;
        QCOMPARE(view.table->currentIndex().row(), 3);

        // The first bar is the first session's: its tip names it, a click chooses it.
        const QPoint first = chart->chartLayout().position(0, 0.5).toPoint();
        QTest::mouseMove(chart, first);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(
            QToolTip::text().contains(QStringLiteral("lundi 4 mars 2024, 09:00:01 (kolVUS-profil-1.txt)")),
            qPrintable(QToolTip::text()));
        QTest::mouseClick(chart, Qt::LeftButton, {}, first);
        QCOMPARE(view.table->currentIndex().row(), 0);
        // The bad file has no bar: the last one is the fourth file's.
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->chartLayout().position(2, 0.5).toPoint());
        QCOMPARE(view.table->currentIndex().row(), 3);
    }
};

REGISTER_TEST(ProgressChartTest);
#include "test_progress_chart.moc"
