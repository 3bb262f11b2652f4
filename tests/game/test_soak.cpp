// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"
#include "registry.h"

#include "support/soak_script.h"

#include "game/edition.h"
#include "game/reponse.h"
#include "shell/form1.h"

#include <QtTest>

// A few hundred scripted games through the real window and verdict window (the long soak lives in bench/):
// after every drag, help and check the board, the boxes, the faces and the journal are as the player
// expects, and leaving saves exactly that journal.
class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void scriptedGamesKeepBoardAndJournal_data()
    {
        QTest::addColumn<bool>("four");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("four objects") << true << 7u;
        QTest::newRow("three objects") << false << 11u;
    }
    void scriptedGamesKeepBoardAndJournal()
    {
        QFETCH(bool, four);
        QFETCH(quint32, seed);
        WorkingFolder folder;
        // Pictures of several shapes, and entries the supply steps over.
        folder.addPicture(QStringLiteral("a.bmp"), { 120, 90 }, Qt::red);
        folder.addPicture(QStringLiteral("b.bmp"), { 40, 100 }, Qt::blue);
        folder.addPicture(QStringLiteral("c.bmp"), { 64, 64 }, Qt::green);
        QDir(folder.path()).mkpath(QStringLiteral("images/d.bmp"));
        QFile(folder.path(QStringLiteral("images/e.txt"))).open(QIODevice::WriteOnly);

        ErrorRecorder startErrors;
        const QSize screen(800, 600);
        TForm1 form(soak::formOptions(four ? Edition::fourObjects() : Edition::threeObjects(), screen,
            QStringLiteral("images"), folder.path(), seed));
        QCOMPARE(startErrors.messages, QStringList());
        TReponse reponse(1);
        form.setReponse(&reponse);
        form.showOnScreen(QRect(QPoint(0, 0), screen), false);

        soak::Player player(form, seed, &reponse, [] { QCoreApplication::processEvents(); });
        QVERIFY2(player.play(300), qPrintable(player.fault()));
        QVERIFY2(player.leave(folder.path(QStringLiteral("personnalisation/profil/kolVUS-profil-1.txt"))),
            qPrintable(player.fault()));
        // The script reached every kind of step.
        QVERIFY(player.counts.moves > 1000 && player.counts.refusals > 0 && player.counts.helps > 100);
        QVERIFY(player.counts.checks > player.counts.games);
    }
};

REGISTER_TEST(SoakTest);
#include "test_soak.moc"
