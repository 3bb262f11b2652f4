// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "shown_board.h"

#include <QtTest>

// The help button's three levels as the learner sees them: guide bars, then green and red target
// boxes. Colour codes list the target boxes from the left: G green, R red, - grey.
class HelpTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShownBoard> m_board;

    QString boxesSeen() const
    {
        QString codes;
        for (int i = 0; i < 4; ++i) {
            const QColor colour = m_board->targetBoxColour(i);
            codes += colour == QColor(0x00, 0x80, 0x00) ? 'G'
                : colour == QColor(0xFF, 0x00, 0x00)    ? 'R'
                : colour == QColor(0x80, 0x80, 0x80)    ? '-'
                                                        : '?';
        }
        return codes;
    }
    // The guide bars painted in teal, on their part left of the boxes, from left to right.
    static QStringList barsSeen(const ShownBoard &board)
    {
        const QImage painted = board.form->grab().toImage();
        std::vector<QWidget *> bars = board.form->layout().guideBars;
        std::ranges::sort(bars, {}, &QWidget::x);
        QStringList teal;
        for (QWidget *bar : bars) {
            const QPoint point = bar->mapTo(board.form.get(), QPoint(4, bar->height() / 2));
            if (painted.pixelColor(point) == QColor(0x00, 0x80, 0x80)) {
                teal << bar->objectName();
            }
        }
        return teal;
    }
    int barsSeen() const { return int(barsSeen(*m_board).size()); }
    int helpLines() const
    {
        int count = 0;
        for (const QString &line : m_board->form->journal().lines()) {
            count += line.endsWith(QLatin1String(" - Aide"));
        }
        return count;
    }

private slots:
    void init()
    {
        m_board = std::make_unique<ShownBoard>();
        QVERIFY(m_board->makeActive());
        QCOMPARE(boxesSeen(), QStringLiteral("----"));
        QCOMPARE(barsSeen(), 0);
    }
    void cleanup()
    {
        if (m_board) {
            m_board->releaseButtons();
        }
        m_board.reset();
    }

    // Rank 1 in the first box and rank 3 in the second: three clicks go round the levels.
    void threeClicksGoRound()
    {
        m_board->dragAll({ "debut1>fin1", "debut3>fin2" });
        QCOMPARE(boxesSeen(), QStringLiteral("----"));
        const qsizetype lines = m_board->form->journal().lines().size();
        const std::pair<int, const char *> levels[] = { { 4, "----" }, { 4, "GR--" }, { 0, "----" } };
        int clicks = 0;
        for (const auto &[bars, boxes] : levels) {
            m_board->click(QStringLiteral("Aide"));
            ++clicks;
            QCOMPARE(barsSeen(), bars);
            QCOMPARE(boxesSeen(), QString::fromLatin1(boxes));
            QCOMPARE(m_board->form->journal().lines().size(), lines + clicks);
            QCOMPARE(helpLines(), clicks);
        }
        QCOMPARE(m_board->form->board().HelpLevel, 0);
        QCOMPARE(m_board->errors.messages, QStringList());
    }

    void dropsRecolourOnlyAtLevelTwo_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("boxes");
        QTest::newRow("rank 2 into box 2") << 2 << QStringList { "debut2>fin2" } << "-G--";
        QTest::newRow("and out again") << 2 << QStringList { "debut2>fin2", "fin2>debut2" } << "----";
        QTest::newRow("rank 3 into box 2") << 2 << QStringList { "debut3>fin2" } << "-R--";
        QTest::newRow("on to box 4") << 2 << QStringList { "debut3>fin2", "fin2>fin4" } << "---R";
        QTest::newRow("the whole row")
            << 2 << QStringList { "debut1>fin1", "debut2>fin2", "debut3>fin3", "debut4>fin4" } << "GGGG";
        QTest::newRow("refused drop") << 2 << QStringList { "debut1>fin1", "debut2>fin1" } << "G---";
        QTest::newRow("at level 1") << 1 << QStringList { "debut1>fin1", "debut3>fin2" } << "----";
        QTest::newRow("at level 0") << 0 << QStringList { "debut1>fin1", "debut3>fin2" } << "----";
    }
    void dropsRecolourOnlyAtLevelTwo()
    {
        QFETCH(int, clicks);
        QFETCH(QStringList, moves);
        QFETCH(QString, boxes);
        for (int i = 0; i < clicks; ++i) {
            m_board->click(QStringLiteral("Aide"));
        }
        m_board->dragAll(moves);
        QCOMPARE(boxesSeen(), boxes); // right after the last release, with no other click
    }

    // Each edition has a bar before each of its target boxes, the smallest on the left.
    void barsOfBothEditions_data()
    {
        QTest::addColumn<bool>("four");
        QTest::addColumn<QStringList>("bars");
        QTest::newRow("four objects") << true << QStringList { "Aide1d", "Aide1c", "Aide1b", "Aide1a" };
        QTest::newRow("three objects") << false << QStringList { "Aide1c", "Aide1b", "Aide1a" };
    }
    void barsOfBothEditions()
    {
        QFETCH(bool, four);
        QFETCH(QStringList, bars);
        m_board.reset(); // one window at a time
        ShownBoard board(four ? Edition::fourObjects() : Edition::threeObjects());
        QVERIFY(board.makeActive());
        board.click(QStringLiteral("Aide"));
        QCOMPARE(barsSeen(board), bars);
        board.click(QStringLiteral("Aide"));
        QCOMPARE(barsSeen(board), bars);
        board.click(QStringLiteral("Aide"));
        QCOMPARE(barsSeen(board), QStringList());
    }

    // A deal at level 2 switches help off.
    void dealEndsHelp()
    {
        m_board->dragAll({ "debut1>fin1", "debut2>fin3" });
        m_board->click(QStringLiteral("Aide"));
        m_board->click(QStringLiteral("Aide"));
        QCOMPARE(boxesSeen(), QStringLiteral("G-R-"));
        m_board->form->RejouerClick();
        QCOMPARE(barsSeen(), 0);
        QCOMPARE(boxesSeen(), QStringLiteral("----"));
        QCOMPARE(m_board->form->board().HelpLevel, 0);
        // The next click starts again from the bars alone.
        m_board->click(QStringLiteral("Aide"));
        QCOMPARE(barsSeen(), 4);
        QCOMPARE(boxesSeen(), QStringLiteral("----"));
    }
};

REGISTER_TEST(HelpTest);
#include "test_help.moc"
