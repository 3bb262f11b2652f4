// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"
#include "registry.h"

#include "platform/controls.h"
#include "shell/form1.h"

#include <QtTest>

namespace {
const QColor grey(0x80, 0x80, 0x80);

const Edition &editionFor(bool four)
{
    return four ? Edition::fourObjects() : Edition::threeObjects();
}

// The main window on a 650 × 500 screen, every journal line stamped 09:00:01.
std::unique_ptr<TForm1> makeForm(bool four, std::deque<int> draws = {})
{
    auto random = std::make_shared<ScriptedRandom>();
    random->draws = std::move(draws);
    FormOptions options;
    options.edition = editionFor(four);
    options.screenSize = { 650, 500 };
    options.random = random;
    options.journal = Journal([] { return QTime(9, 0, 1); }, TimeFormat());
    auto form = std::make_unique<TForm1>(std::move(options));
    form->showOnScreen(QRect(0, 0, 650, 500), false);
    return form;
}

QList<int> ranks(const TForm1 &form, Row row)
{
    QList<int> result;
    for (int i = 0; i < form.board().objectCount(); ++i) {
        result << form.board().slot({ row, i }).SlotRank;
    }
    return result;
}

QList<int> sorted(QList<int> list)
{
    std::ranges::sort(list);
    return list;
}

QList<int> oneToN(int n)
{
    QList<int> list;
    for (int rank = 1; rank <= n; ++rank) {
        list << rank;
    }
    return list;
}

// What the learner sees of the board: every slot's rank, geometry and picture, every target box's colour,
// the guide bars.
QStringList boardView(const TForm1 &form)
{
    QStringList view;
    for (SlotRef ref : form.board().allSlots()) {
        const PictureBox *box = form.slotBox(ref);
        const QRect g = box->geometry();
        view << QStringLiteral("%1 rank %2 at %3,%4 %5x%6 picture %7")
                    .arg(box->objectName())
                    .arg(form.board().slot(ref).SlotRank)
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height())
                    .arg(box->picture().rendering().cacheKey());
    }
    for (int i = 0; i < form.board().objectCount(); ++i) {
        view << QStringLiteral("PanelFin%1 %2").arg(i + 1).arg(form.targetBox(i)->colour().name());
    }
    for (const QWidget *bar : form.layout().guideBars) {
        view << QStringLiteral("%1 %2").arg(bar->objectName(), bar->isHidden() ? "hidden" : "shown");
    }
    return view;
}
} // namespace

// Start-up: the window, the first deal and the journal's first line, and what a failed deal leaves.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void firstDealFillsTheSourceRow_data()
    {
        QTest::addColumn<bool>("four");
        QTest::addColumn<QList<int>>("expectedRanks");
        QTest::addColumn<QList<int>>("sizes"); // by rank, square on this screen
        QTest::addColumn<QList<int>>("tops"); // by rank
        // Draws of N - 1 each time: the search for a free rank goes right and wraps.
        QTest::newRow("four objects") << true << QList<int> { 4, 1, 2, 3 } << QList<int> { 32, 64, 96, 127 }
                                      << QList<int> { 95, 63, 31, 0 };
        QTest::newRow("three objects")
            << false << QList<int> { 3, 1, 2 } << QList<int> { 43, 85, 127 } << QList<int> { 84, 42, 0 };
    }
    void firstDealFillsTheSourceRow()
    {
        QFETCH(bool, four);
        QFETCH(QList<int>, expectedRanks);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, tops);
        WorkingFolder folder;
        folder.addPicture(QStringLiteral("a.bmp"), { 40, 40 }, Qt::blue);
        ErrorRecorder errors;
        auto form = makeForm(four, four ? std::deque<int> { 3, 3, 3, 3 } : std::deque<int> { 2, 2, 2 });

        QCOMPARE(errors.messages, QStringList());
        // The first deal's "Nouvelle partie" is dropped by the clearing.
        QCOMPARE(form->journal().lines(), QStringList { QStringLiteral("09:00:01 - Début") });
        QCOMPARE(ranks(*form, Row::Source), expectedRanks);
        for (int i = 0; i < expectedRanks.size(); ++i) {
            const PictureBox *box = form->slotBox({ Row::Source, i });
            const int rank = expectedRanks[i];
            QCOMPARE(box->geometry(), QRect(1, tops[rank - 1], sizes[rank - 1], sizes[rank - 1]));
            QCOMPARE(box->picture().rendering().pixelColor(0, 0), QColor(Qt::blue));
        }
        QCOMPARE(ranks(*form, Row::Target), QList<int>(expectedRanks.size(), 0));
        for (int i = 0; i < expectedRanks.size(); ++i) {
            const PictureBox *box = form->slotBox({ Row::Target, i });
            QVERIFY(box->picture().isNull());
            QCOMPARE(box->geometry(), QRect(0, 1, 129, 129));
            QCOMPARE(form->targetBox(i)->colour(), grey);
        }
    }

    void failedFirstDealKeepsTheDesignBoard_data()
    {
        QTest::addColumn<bool>("four");
        QTest::addColumn<QString>("folderState");
        QTest::addColumn<QString>("reason");
        QTest::newRow("4 no folder") << true << "missing"
                                     << "introuvable";
        QTest::newRow("4 empty folder") << true << "empty"
                                        << "aucun fichier BMP";
        QTest::newRow("3 empty folder") << false << "empty"
                                        << "aucun fichier BMP";
        QTest::newRow("3 only a text file") << false << "text"
                                            << "aucun fichier BMP";
    }
    void failedFirstDealKeepsTheDesignBoard()
    {
        QFETCH(bool, four);
        QFETCH(QString, folderState);
        QFETCH(QString, reason);
        WorkingFolder folder;
        if (folderState == QLatin1String("missing")) {
            QVERIFY(QDir(folder.path(QStringLiteral("images"))).removeRecursively());
        } else if (folderState == QLatin1String("text")) {
            QFile notes(folder.path(QStringLiteral("images/notes.txt")));
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("pas une image\n");
        }
        ErrorRecorder errors;
        auto form = makeForm(four);

        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages[0].startsWith(QStringLiteral("Aucune image à afficher")),
            qPrintable(errors.messages[0]));
        QVERIFY2(errors.messages[0].contains(QStringLiteral("« images »")), qPrintable(errors.messages[0]));
        QVERIFY2(errors.messages[0].contains(reason), qPrintable(errors.messages[0]));
        // The window is built and shown; start-up stopped after the deal's first line.
        QVERIFY(form->isVisible());
        QVERIFY(form->Quitter->isVisible());
        QCOMPARE(form->journal().lines(), QStringList { QStringLiteral("09:00:01 - Nouvelle partie") });

        const QList<int> designTags = four ? QList<int> { 4, 1, 3, 2 } : QList<int> { 4, 1, 3 };
        QCOMPARE(ranks(*form, Row::Source), designTags);
        for (int i = 0; i < designTags.size(); ++i) {
            const PictureBox *box = form->slotBox({ Row::Source, i });
            QCOMPARE(box->geometry(), QRect(1, 1, 127, 125));
            const QImage shown = box->picture().rendering();
            if (four) {
                QVERIFY(shown.isNull());
                continue;
            }
            // The three-object edition's placeholder: a white digit on dark blue.
            QCOMPARE(shown.size(), QSize(125, 125));
            QCOMPARE(shown.pixelColor(2, 2), QColor(0x08, 0x42, 0x84));
            QCOMPARE(shown.pixelColor(122, 122), QColor(0x08, 0x42, 0x84));
            bool hasWhite = false;
            for (int y = 0; y < shown.height() && !hasWhite; ++y) {
                for (int x = 0; x < shown.width() && !hasWhite; ++x) {
                    hasWhite = shown.pixelColor(x, y) == Qt::white;
                }
            }
            QVERIFY(hasWhite);
        }
        if (!four) {
            // Each slot draws its own digit.
            QVERIFY(form->slotBox({ Row::Source, 0 })->picture().rendering()
                != form->slotBox({ Row::Source, 1 })->picture().rendering());
        }
        QCOMPARE(ranks(*form, Row::Target), QList<int>(designTags.size(), 0));
    }

    void pictureAddedAfterNoPictureIsDealtNext()
    {
        WorkingFolder folder;
        ErrorRecorder errors;
        auto form = makeForm(true);
        QCOMPARE(errors.messages.size(), 1);

        folder.addPicture(QStringLiteral("later.bmp"), { 40, 40 }, Qt::green);
        form->Rejouer->click();

        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(sorted(ranks(*form, Row::Source)), oneToN(4));
        QCOMPARE(
            form->slotBox({ Row::Source, 0 })->picture().rendering().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(form->journal().lines(),
            QStringList({ QStringLiteral("09:00:01 - Nouvelle partie"),
                QStringLiteral("09:00:01 - Nouvelle partie") }));
    }

    void failedLaterDealKeepsBothRows_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::newRow("not a bitmap inside") << "text";
        QTest::newRow("removed since the listing") << "removed";
        // A sound header, then pixels whose colour numbers run past the palette: found once decoded.
        QTest::newRow("colours past the palette") << "palette";
    }
    void failedLaterDealKeepsBothRows()
    {
        QFETCH(QString, breakage);
        WorkingFolder folder;
        folder.addPicture(QStringLiteral("a.bmp"), { 40, 40 }, Qt::blue);
        folder.addPicture(QStringLiteral("b.bmp"));
        ErrorRecorder errors;
        auto form = makeForm(true, { 2, 0, 3, 1 });
        QCOMPARE(errors.messages, QStringList());

        // A board in play: rank 1 moved into the first target box, help at level 2 (box coloured).
        form->ImageDragDrop(form->slotBox({ Row::Target, 0 }), form->slotBox({ Row::Source, 1 }));
        form->Aide->click();
        form->Aide->click();
        QCOMPARE(form->targetBox(0)->colour(), QColor(0x00, 0x80, 0x00));
        QVERIFY(form->layout().guideBars.front()->isVisible());
        const QStringList before = boardView(*form);
        const qint64 heldPicture = form->board().currentPicture.cacheKey();

        const QString broken = folder.path(QStringLiteral("images/b.bmp"));
        if (breakage != QLatin1String("removed")) {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 2 × 1, 8 bits, a palette of 4 colours, pixel colour numbers 3 and 200.
            file.write(breakage == QLatin1String("text")
                    ? QByteArray("BM ceci n'est pas une image")
                    : QByteArray::fromHex("424d4a000000000000004600000028000000020000000100000001000800000000"
                                          "000000000000000000000000000004000000000000001e140a000a0ac80000ff00"
                                          "00ff00000003c80000"));
        } else {
            QVERIFY(QFile::remove(broken));
        }
        form->Rejouer->click();

        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages[0].contains(QStringLiteral("b.bmp")), qPrintable(errors.messages[0]));
        QCOMPARE(form->journal().lines().last(), QStringLiteral("09:00:01 - Nouvelle partie"));
        // Help went off and the boxes grey; the rows and their ranks stayed.
        QStringList expected = before;
        expected.replaceInStrings(QStringLiteral("PanelFin1 #008000"), QStringLiteral("PanelFin1 #808080"));
        expected.replaceInStrings(QStringLiteral(" shown"), QStringLiteral(" hidden"));
        QCOMPARE(boardView(*form), expected);
        QCOMPARE(form->board().HelpLevel, 0);
        // The previous picture is let go only once the next file's header is sound.
        QCOMPARE(
            form->board().currentPicture.cacheKey(), breakage == QLatin1String("palette") ? 0 : heldPicture);

        // The learner can go on: the next deal works.
        form->Rejouer->click();
        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(sorted(ranks(*form, Row::Source)), oneToN(4));
        QCOMPARE(ranks(*form, Row::Target), QList<int>(4, 0));
    }
};

REGISTER_TEST(StartupTest);
#include "test_startup.moc"
