// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/game_folder.h"
#include "registry.h"

#include <QtTest>

// The paths the launcher writes into and the follow-up window reads from, from either end.
class GameFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void pathsFromTheRoot()
    {
        const GameFolder folder(QStringLiteral("/home/lea/Classer/eleve-2"));
        QCOMPARE(folder.images(), QStringLiteral("/home/lea/Classer/eleve-2/images"));
        QCOMPARE(folder.profiles(), QStringLiteral("/home/lea/Classer/eleve-2/personnalisation/profil"));
        QCOMPARE(folder.archives(), QStringLiteral("/home/lea/Classer/eleve-2/personnalisation/archives"));
    }

    // A profile folder leads back to its game folder; one chosen by hand under another name keeps its
    // archives beside it, as the window has always read them.
    void pathsFromAProfileFolder_data()
    {
        QTest::addColumn<QString>("profiles");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("archives");
        QTest::newRow("a game's own") << QStringLiteral("/home/lea/Classer/personnalisation/profil")
                                      << QStringLiteral("/home/lea/Classer")
                                      << QStringLiteral("/home/lea/Classer/personnalisation/archives");
        QTest::newRow("with a final slash") << QStringLiteral("/home/lea/Classer/personnalisation/profil/")
                                            << QStringLiteral("/home/lea/Classer")
                                            << QStringLiteral("/home/lea/Classer/personnalisation/archives");
        QTest::newRow("named otherwise")
            << QStringLiteral("/media/cle/sauvegarde/lundi") << QStringLiteral("/media/cle")
            << QStringLiteral("/media/cle/sauvegarde/archives");
        QTest::newRow("near the top")
            << QStringLiteral("/profil") << QStringLiteral("/") << QStringLiteral("/archives");
    }
    void pathsFromAProfileFolder()
    {
        QFETCH(QString, profiles);
        QFETCH(QString, root);
        QFETCH(QString, archives);
        const GameFolder folder = GameFolder::ofProfiles(profiles);
        QCOMPARE(folder.root(), root);
        QCOMPARE(folder.profiles(), profiles);
        QCOMPARE(folder.archives(), archives);
        QCOMPARE(folder.images(), QDir(root).filePath(QStringLiteral("images")));
    }
};

REGISTER_TEST(GameFolderTest);
#include "test_game_folder.moc"
