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

    // Entries "name=kind": a colour names a sound picture of that colour; "text" (no bitmap inside),
    // "empty", "palette" (colour numbers past its palette, found once decoded) and "removed" (gone since
    // the listing) are files the game cannot show. `deals` counts the deals after the one at start.
    void refusedPicturesAreSteppedOverInTheSameDeal_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("deals");
        QTest::addColumn<QStringList>("refused"); // the files named by the error boxes, in turn
        QTest::addColumn<QColor>("dealt"); // the picture in the source row; invalid: the row left as it was
        QTest::addColumn<QStringList>("journal");

        // The journal after the start and `deals` deals of a board in play (two presses on AIDE): one
        // "Nouvelle partie" a deal, nothing for the pictures stepped over.
        const auto played = [](int deals) {
            QStringList lines { QStringLiteral("09:00:01 - Début") };
            if (deals > 0) {
                lines << QStringLiteral("09:00:01 - Aide") << QStringLiteral("09:00:01 - Aide");
            }
            for (int i = 0; i < deals; ++i) {
                lines << QStringLiteral("09:00:01 - Nouvelle partie");
            }
            return lines;
        };
        const QColor lime(Qt::green);
        QTest::newRow("bad first, at start") << QStringList { "a.bmp=text", "b.bmp=lime" } << 0
                                             << QStringList { "a.bmp" } << lime << played(0);
        QTest::newRow("bad in the middle") << QStringList { "a.bmp=blue", "b.bmp=empty", "c.bmp=lime" } << 1
                                           << QStringList { "b.bmp" } << lime << played(1);
        QTest::newRow("decoded, then refused") << QStringList { "a.bmp=blue", "b.bmp=palette", "c.bmp=lime" }
                                               << 1 << QStringList { "b.bmp" } << lime << played(1);
        QTest::newRow("two in a row")
            << QStringList { "a.bmp=blue", "b.bmp=text", "c.bmp=empty", "d.bmp=lime" } << 1
            << QStringList { "b.bmp", "c.bmp" } << lime << played(1);
        QTest::newRow("removed since the listing")
            << QStringList { "a.bmp=blue", "b.bmp=removed", "c.bmp=lime" } << 1 << QStringList { "b.bmp" }
            << lime << played(1);
        QTest::newRow("last before wrapping") << QStringList { "a.bmp=blue", "b.bmp=lime", "c.bmp=text" } << 2
                                              << QStringList { "c.bmp" } << QColor(Qt::blue) << played(2);
        // At start the failure escapes the first deal before the journal is begun.
        QTest::newRow("only bad files")
            << QStringList { "a.bmp=text", "b.bmp=empty" } << 0
            << QStringList { "a.bmp", "b.bmp", "Aucune image à afficher" } << QColor()
            << QStringList { QStringLiteral("09:00:01 - Nouvelle partie") };
    }
    void refusedPicturesAreSteppedOverInTheSameDeal()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, deals);
        QFETCH(QStringList, refused);
        QFETCH(QColor, dealt);
        QFETCH(QStringList, journal);
        WorkingFolder folder;
        QStringList removed;
        for (const QString &entry : entries) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            const QString kind = entry.section(QLatin1Char('='), 1);
            QFile file(folder.path(QStringLiteral("images/") + name));
            if (QColor::isValidColorName(kind)) {
                folder.addPicture(name, { 40, 40 }, QColor::fromString(kind));
                continue;
            }
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text")) {
                file.write("BM ceci n'est pas une image");
            } else if (kind == QLatin1String("palette")) {
                // 2 × 1, 8 bits, a palette of 4 colours, pixel colour numbers 3 and 200.
                file.write(
                    QByteArray::fromHex("424d4a000000000000004600000028000000020000000100000001000800000000"
                                        "000000000000000000000000000004000000000000001e140a000a0ac80000ff00"
                                        "00ff00000003c80000"));
            } else if (kind == QLatin1String("removed")) {
                removed << file.fileName();
            }
        }
        ErrorRecorder errors;
        auto form = makeForm(true, { 2, 0, 3, 1 });
        if (deals > 0) {
            QVERIFY(errors.messages.isEmpty());
            for (const QString &path : std::as_const(removed)) {
                QVERIFY(QFile::remove(path));
            }
            // A board in play: a copy moved into the first target box, help at level 2.
            form->ImageDragDrop(form->slotBox({ Row::Target, 0 }), form->slotBox({ Row::Source, 1 }));
            form->Aide->click();
            form->Aide->click();
        }
        for (int i = 0; i < deals; ++i) {
            form->Rejouer->click();
        }

        QCOMPARE(errors.messages.size(), refused.size());
        for (int i = 0; i < refused.size(); ++i) {
            QVERIFY2(errors.messages[i].contains(refused[i]), qPrintable(errors.messages[i]));
        }
        const QImage shown = form->slotBox({ Row::Source, 0 })->picture().rendering();
        QCOMPARE(shown.isNull() ? QColor() : shown.pixelColor(0, 0), dealt);
        if (dealt.isValid()) {
            // A fresh game: every copy in the source row, the target row empty, help off, boxes grey.
            QCOMPARE(sorted(ranks(*form, Row::Source)), oneToN(4));
            QCOMPARE(ranks(*form, Row::Target), QList<int>(4, 0));
            for (int i = 0; i < 4; ++i) {
                QVERIFY(form->slotBox({ Row::Target, i })->picture().rendering().isNull());
                QCOMPARE(form->targetBox(i)->colour(), grey);
            }
            QCOMPARE(form->board().HelpLevel, 0);
            QVERIFY(!form->layout().guideBars.front()->isVisible());
        }
        QCOMPARE(form->journal().lines(), journal);
    }

    // A folder whose every picture breaks after a sound start: the deal shows each refusal, then that there
    // is nothing to show, and leaves the rows of the game in play as they were.
    void noPictureLeftKeepsBothRows()
    {
        WorkingFolder folder;
        folder.addPicture(QStringLiteral("a.bmp"), { 40, 40 }, Qt::blue);
        ErrorRecorder errors;
        auto form = makeForm(true, { 2, 0, 3, 1 });
        form->ImageDragDrop(form->slotBox({ Row::Target, 0 }), form->slotBox({ Row::Source, 1 }));
        form->Aide->click();
        form->Aide->click();
        QCOMPARE(form->targetBox(0)->colour(), QColor(0x00, 0x80, 0x00));
        const QStringList before = boardView(*form);
        const qint64 heldPicture = form->board().currentPicture.cacheKey();
        QFile file(folder.path(QStringLiteral("images/a.bmp")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("BM ceci n'est pas une image");
        file.close();

        form->Rejouer->click();

        QCOMPARE(errors.messages.size(), 2);
        QVERIFY2(errors.messages[0].contains(QStringLiteral("a.bmp")), qPrintable(errors.messages[0]));
        QVERIFY2(errors.messages[1].startsWith(QStringLiteral("Aucune image à afficher")),
            qPrintable(errors.messages[1]));
        QCOMPARE(form->journal().lines().last(), QStringLiteral("09:00:01 - Nouvelle partie"));
        // Help went off and the boxes grey; the rows and their ranks stayed, and the picture with them.
        QStringList expected = before;
        expected.replaceInStrings(QStringLiteral("PanelFin1 #008000"), QStringLiteral("PanelFin1 #808080"));
        expected.replaceInStrings(QStringLiteral(" shown"), QStringLiteral(" hidden"));
        QCOMPARE(boardView(*form), expected);
        QCOMPARE(form->board().HelpLevel, 0);
        QCOMPARE(form->board().currentPicture.cacheKey(), heldPicture);
    }
};

REGISTER_TEST(StartupTest);
#include "test_startup.moc"
