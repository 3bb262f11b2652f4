// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/directory_listing.h"
#include "registry.h"

#include <QtTest>
#include <cstdio>

Q_DECLARE_METATYPE(QList<QByteArray>)

class DirectoryListingTest : public QObject
{
    Q_OBJECT

private slots:
#ifdef Q_OS_UNIX
    // A name that is not valid UTF-8 (Latin-1 "été") hides none of the entries listed after it, wherever the
    // file system puts it; it comes with U+FFFD for each bad byte and leads nowhere.
    void namesThatAreNotUtf8_data()
    {
        QTest::addColumn<QList<QByteArray>>("files"); // created in this order
        QTest::addColumn<QStringList>("listed"); // each name with its kind, in listing order
        const QString file = QStringLiteral("%1 fichier");
        const QString nowhere = QStringLiteral("%1 introuvable");
        const QString latin1 = QStringLiteral("b-\uFFFDt\uFFFD.bmp");
        QTest::newRow("among pictures")
            << QList<QByteArray> { "z.bmp", "b-\xe9t\xe9.bmp", "f.bmp", "a.bmp" }
            << QStringList { file.arg("a.bmp"), nowhere.arg(latin1), file.arg("f.bmp"), file.arg("z.bmp") };
        QTest::newRow("alone") << QList<QByteArray> { "b-\xe9t\xe9.bmp" }
                               << QStringList { nowhere.arg(latin1) };
        QTest::newRow("several, hidden ones too")
            << QList<QByteArray> { ".\xe9", "\xff\xfe.bmp", ".cache", "journal.txt" }
            << QStringList { file.arg(".cache"), nowhere.arg(QStringLiteral(".\uFFFD")),
                   file.arg("journal.txt"), nowhere.arg(QStringLiteral("\uFFFD\uFFFD.bmp")) };
    }
    void namesThatAreNotUtf8()
    {
        QFETCH(QList<QByteArray>, files);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QByteArray &name : files) {
            // Made from the bytes themselves: no QString can name such a file.
            const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
            FILE *made = std::fopen(path.constData(), "w");
            QVERIFY2(made != nullptr, path.constData());
            std::fclose(made);
        }
        const DirectorySnapshot snapshot = takeSnapshot(dir.path());
        QCOMPARE(snapshot.status, DirectorySnapshot::Status::Listed);
        QStringList seen;
        for (const DirectoryEntry &entry : snapshot.entries) {
            const bool reached = entry.kind == EntryKind::RegularFile;
            QVERIFY(reached || entry.kind == EntryKind::Missing);
            seen << QStringLiteral("%1 %2").arg(entry.name, reached ? "fichier" : "introuvable");
        }
        QCOMPARE(seen, listed);
    }
#endif

    // A folder that cannot be opened lists nothing, and never the working folder in its place.
    void unreachableFolderListsNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(listEntryNames(dir.filePath(QStringLiteral("absent"))), QStringList());
        QCOMPARE(
            takeSnapshot(dir.filePath(QStringLiteral("absent"))).status, DirectorySnapshot::Status::Missing);
    }
};

REGISTER_TEST(DirectoryListingTest);
#include "test_directory_listing.moc"
