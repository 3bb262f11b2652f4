// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"
#include "registry.h"

#include "game/check.h"
#include "game/deal.h"
#include "game/help.h"
#include "game/moves.h"
#include "journal/journal.h"

#include <QtTest>

namespace {
// Maps a data row's flag to an edition: true gives the four-object edition and false the
// three-object one.
const Edition &editionFor(bool four)
{
    return four ? Edition::fourObjects() : Edition::threeObjects();
}

// Ranks in the target row, 0 for an empty slot.
void placeTargets(Board &board, const QList<int> &ranks)
{
    // Entry i goes to target slot i. Slots past the end of the list keep the rank the board gave
    // them.
    for (int i = 0; i < ranks.size(); ++i) {
        board.slot({ Row::Target, i }).SlotRank = ranks[i];
    }
}

DealGeometry geometryFor(QSize screen, QSize imageBox, QSize box)
{
    return { imageBox, box, screen.width() / 650.0, screen.height() / 500.0 };
}
} // namespace

// The board's rules, with no window: the deal's sizes and ranks, moves, help and the check.
class RulesTest : public QObject
{
    Q_OBJECT

private slots:
    // Each expected list holds width, height and top for rank 1, then rank 2, and so on, so
    // four-object rows have 12 numbers and three-object rows have 9. In the 650×500 rows each top
    // plus its height is 127, so every rank sits on the floor of the 127 box: rank 1 of four is 32
    // high with top 95.
    void sizesAndTopsByRank_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("imageBox");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("objects");
        QTest::addColumn<QList<int>>("expected"); // width, height, top for each rank
        QTest::newRow("650 four") << QSize(650, 500) << QSize(127, 127) << QSize(129, 129) << 4
                                  << QList<int> { 32, 32, 95, 64, 64, 63, 96, 96, 31, 127, 127, 0 };
        QTest::newRow("650 three") << QSize(650, 500) << QSize(127, 127) << QSize(129, 129) << 3
                                   << QList<int> { 43, 43, 84, 85, 85, 42, 127, 127, 0 };
        QTest::newRow("1024 four") << QSize(1024, 768) << QSize(127, 195) << QSize(203, 198) << 4
                                   << QList<int> { 50, 75, 148, 100, 150, 100, 150, 225, 51, 200, 299, 3 };
        QTest::newRow("1024 three") << QSize(1024, 768) << QSize(127, 195) << QSize(203, 198) << 3
                                    << QList<int> { 67, 100, 132, 134, 200, 67, 200, 299, 3 };
        QTest::newRow("800 four") << QSize(800, 600) << QSize(127, 152) << QSize(159, 155) << 4
                                  << QList<int> { 39, 46, 115, 78, 91, 78, 117, 137, 40, 156, 182, 2 };
        QTest::newRow("800 three") << QSize(800, 600) << QSize(127, 152) << QSize(159, 155) << 3
                                   << QList<int> { 52, 61, 103, 104, 122, 52, 156, 182, 2 };
    }
    // Collects the three numbers per rank in the same order as the data, so one list comparison
    // checks every rank at once.
    void sizesAndTopsByRank()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, imageBox);
        QFETCH(QSize, box);
        QFETCH(int, objects);
        QFETCH(QList<int>, expected);
        const DealGeometry geometry = geometryFor(screen, imageBox, box);
        QList<int> actual;
        for (int rank = 1; rank <= objects; ++rank) {
            const RankPlacement p = placementForRank(rank, objects, geometry);
            actual << p.width << p.height << p.top;
        }
        QCOMPARE(actual, expected);
    }

    // The draws are what ScriptedRandom hands back in turn, and the ranks are what Aleatoire0_3
    // returns. When a drawn rank is already taken, the next free one to the right is used,
    // wrapping past the end. In "three, wraps", 2 is free, the second 2 is taken and wraps to 0,
    // and 1 is free, giving 2, 0, 1. The seeds column is the number of times the source was seeded
    // over the whole deal.
    void drawsSearchRightwardsWithWrapAround_data()
    {
        QTest::addColumn<bool>("four");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QList<int>>("ranks");
        QTest::addColumn<int>("seeds"); // per deal
        QTest::newRow("four, distinct")
            << true << QList<int> { 2, 0, 3, 1 } << QList<int> { 2, 0, 3, 1 } << 1;
        QTest::newRow("four, all zero")
            << true << QList<int> { 0, 0, 0, 0 } << QList<int> { 0, 1, 2, 3 } << 1;
        QTest::newRow("four, wraps") << true << QList<int> { 3, 3, 3, 3 } << QList<int> { 3, 0, 1, 2 } << 1;
        QTest::newRow("three, wraps") << false << QList<int> { 2, 2, 1 } << QList<int> { 2, 0, 1 } << 3;
    }
    void drawsSearchRightwardsWithWrapAround()
    {
        QFETCH(bool, four);
        QFETCH(QList<int>, draws);
        QFETCH(QList<int>, ranks);
        QFETCH(int, seeds);
        Board board(editionFor(four));
        ScriptedRandom random;
        random.draws.assign(draws.begin(), draws.end());
        // For an edition that does not seed before each draw, the test seeds once itself, which
        // gives the single seed the four-object rows expect. The three seeds of the three-object
        // row must then come from Aleatoire0_3, one per draw.
        if (!board.edition().seedBeforeEveryDraw) {
            random.seedFromClock(); // as the deal does for the four-object edition
        }
        QList<int> drawn;
        // Calls Aleatoire0_3 once per object on the same board, so later calls must skip the ranks
        // that earlier calls returned.
        for (int k = 0; k < board.objectCount(); ++k) {
            drawn << Aleatoire0_3(board, random);
        }
        QCOMPARE(drawn, ranks);
        QCOMPARE(random.seeds, seeds);
    }

    // A drop moves the picture, size, top and rank from the source slot to the empty target slot.
    // It leaves the source with rank 0, no picture and the full 127×127 box at top 0.
    void dropMovesPictureSizeTopAndRank()
    {
        Board board(Edition::fourObjects());
        Slot &source = board.slot({ Row::Source, 1 });
        // The aggregate's order here is picture, width 64, height 64, top 63, rank 2, which
        // matches the values compared after the move.
        source
            = Slot { ScaledPicture::forBox(QImage(10, 10, QImage::Format_RGB32), { 64, 64 }), 64, 64, 63, 2 };
        QVERIFY(acceptsDrop(board, { Row::Target, 0 }));
        QVERIFY(!acceptsDrop(board, { Row::Source, 1 }));
        // The arguments are the destination, then the origin, then the box size.
        dropOnto(board, { Row::Target, 0 }, { Row::Source, 1 }, { 129, 129 });
        const Slot &moved = board.slot({ Row::Target, 0 });
        QCOMPARE(moved.SlotRank, 2);
        QCOMPARE(QRect(0, moved.top, moved.width, moved.height), QRect(0, 63, 64, 64));
        QVERIFY(!moved.picture.isNull());
        const Slot &emptied = board.slot({ Row::Source, 1 });
        QCOMPARE(emptied.SlotRank, 0);
        QVERIFY(emptied.picture.isNull());
        QCOMPARE(QRect(0, emptied.top, emptied.width, emptied.height), QRect(0, 0, 127, 127));
        QCOMPARE(board.targetBoxColours[0], BoxColour::Grey); // no colours below help level 2
    }

    // Box is a 0-based index, so 1 is the second box. Rank 2 there is in its own place and turns
    // Green, while rank 3 turns it Red.
    void dropAtHelpLevelTwoRecolours_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("colour");
        QTest::newRow("rank 2 in box 2") << 2 << 1 << int(BoxColour::Green);
        QTest::newRow("rank 3 in box 2") << 3 << 1 << int(BoxColour::Red);
    }
    void dropAtHelpLevelTwoRecolours()
    {
        QFETCH(int, rank);
        QFETCH(int, box);
        QFETCH(int, colour);
        Board board(Edition::fourObjects());
        board.HelpLevel = 2;
        board.slot({ Row::Source, 0 }).SlotRank = rank;
        dropOnto(board, { Row::Target, box }, { Row::Source, 0 }, { 129, 129 });
        QCOMPARE(int(board.targetBoxColours[box]), colour);
        // Dragging the object back out empties the box, and its colour returns to Grey even at
        // help level 2.
        dropOnto(board, { Row::Source, 0 }, { Row::Target, box }, { 129, 129 });
        QCOMPARE(board.targetBoxColours[box], BoxColour::Grey);
    }

    // Each step moves the help level 0→1→2→0 and writes one "Aide" line. Level 1 shows the guide
    // bars without colours. Level 2 colours the filled boxes: rank 1 in box 0 is Green, rank 3 in
    // box 1 is Red, and the empty boxes stay Grey. Returning to 0 hides the bars and greys every
    // box.
    void helpCyclesThroughThreeLevels()
    {
        Board board(Edition::fourObjects());
        // The clock always answers 09:00:00, so all three journal lines are identical.
        Journal journal([] { return QTime(9, 0, 0); }, TimeFormat());
        placeTargets(board, { 1, 3, 0, 0 });
        stepHelp(board, journal);
        QCOMPARE(board.HelpLevel, 1);
        QVERIFY(board.guideBarsVisible());
        QCOMPARE(board.targetBoxColours[0], BoxColour::Grey);
        stepHelp(board, journal);
        QCOMPARE(board.HelpLevel, 2);
        const std::vector<BoxColour> coloured { BoxColour::Green, BoxColour::Red, BoxColour::Grey,
            BoxColour::Grey };
        QCOMPARE(board.targetBoxColours, coloured);
        stepHelp(board, journal);
        QCOMPARE(board.HelpLevel, 0);
        QVERIFY(!board.guideBarsVisible());
        QCOMPARE(board.targetBoxColours, std::vector<BoxColour>(4, BoxColour::Grey));
        QCOMPARE(journal.lines(), QStringList(3, QStringLiteral("09:00:00 - Aide")));
    }

    // In these rows the placement string lists the filled ranks in slot order, then one number
    // from objects+1 upward for each empty slot: "1 - 3 -" gives 1356. Verdict 1 means every
    // object is in place. Verdict 3 comes with a string that rises left to right but is not 1234,
    // including an all-empty row. Verdict 2 covers any falling pair, as in 2156.
    void judgesTheTargetRow_data()
    {
        QTest::addColumn<bool>("four");
        QTest::addColumn<QList<int>>("row");
        QTest::addColumn<QString>("placement");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("line");
        const QString correct = QStringLiteral("    correct");
        const QString partial = QStringLiteral("    correct incomplet");
        const QString wrong = QStringLiteral("    incorrect");
        const QString empty = QStringLiteral("    vide");
        QTest::newRow("1 2 3 4") << true << QList<int> { 1, 2, 3, 4 } << "1234" << 1 << correct;
        QTest::newRow("1 - 3 -") << true << QList<int> { 1, 0, 3, 0 } << "1356" << 3 << partial;
        QTest::newRow("- - - 1") << true << QList<int> { 0, 0, 0, 1 } << "1567" << 3 << partial;
        QTest::newRow("4 - - -") << true << QList<int> { 4, 0, 0, 0 } << "4567" << 3 << partial;
        QTest::newRow("1 2 4 -") << true << QList<int> { 1, 2, 4, 0 } << "1245" << 3 << partial;
        QTest::newRow("2 1 - -") << true << QList<int> { 2, 1, 0, 0 } << "2156" << 2 << wrong;
        QTest::newRow("1 2 4 3") << true << QList<int> { 1, 2, 4, 3 } << "1243" << 2 << wrong;
        QTest::newRow("4 3 2 1") << true << QList<int> { 4, 3, 2, 1 } << "4321" << 2 << wrong;
        QTest::newRow("- - - -") << true << QList<int> { 0, 0, 0, 0 } << "5678" << 3 << empty;
        QTest::newRow("1 2 3") << false << QList<int> { 1, 2, 3 } << "123" << 1 << correct;
        QTest::newRow("- 2 3") << false << QList<int> { 0, 2, 3 } << "234" << 3 << partial;
        QTest::newRow("3 - 1") << false << QList<int> { 3, 0, 1 } << "314" << 2 << wrong;
        QTest::newRow("- - -") << false << QList<int> { 0, 0, 0 } << "456" << 3 << empty;
    }
    void judgesTheTargetRow()
    {
        QFETCH(bool, four);
        QFETCH(QList<int>, row);
        QFETCH(QString, placement);
        QFETCH(int, verdict);
        QFETCH(QString, line);
        Board board(editionFor(four));
        placeTargets(board, row);
        // Judges from the board alone, so no window or drawing is needed.
        const CheckResult result = judgeTargetRow(board);
        QCOMPARE(result.PlacementString, placement);
        QCOMPARE(result.verdict, verdict);
        QCOMPARE(result.journalLine, line);
    }
};

REGISTER_TEST(RulesTest);
#include "test_rules.moc"
