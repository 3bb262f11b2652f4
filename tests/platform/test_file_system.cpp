// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_system.h"
#include "registry.h"

#include <QtTest>

class FileSystemTest : public QObject
{
    Q_OBJECT

private slots:
    // On a new account the user's data folder does not exist yet: the file still reaches the trash, and
    // never a "files" folder beside the program. Where the data folder cannot be made, the file stays.
    void trashWithoutTheDataFolder_data()
    {
        QTest::addColumn<QString>("dataFolder"); // under the temporary folder
        QTest::addColumn<bool>("trashed");
        QTest::newRow("not made yet") << QStringLiteral("home/.local/share") << true;
        QTest::newRow("cannot be made") << QStringLiteral("a-file/share") << false;
    }
    void trashWithoutTheDataFolder()
    {
        QFETCH(QString, dataFolder);
        QFETCH(bool, trashed);
        QTemporaryDir dir;
        QFile aFile(dir.filePath(QStringLiteral("a-file")));
        QVERIFY(aFile.open(QIODevice::WriteOnly));
        aFile.close();
        const QString working = dir.filePath(QStringLiteral("working"));
        QVERIFY(QDir().mkpath(working));
        const QString previousFolder = QDir::currentPath();
        const QByteArray previousData = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] {
            QDir::setCurrent(previousFolder);
            qputenv("XDG_DATA_HOME", previousData);
        });
        QVERIFY(QDir::setCurrent(working));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(dataFolder)));
        const QString picture = dir.filePath(QStringLiteral("chat.bmp"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BM picture");
        file.close();

        QCOMPARE(moveToTrash(picture), trashed);
        QCOMPARE(QFileInfo::exists(picture), !trashed);
        QCOMPARE(
            QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        if (trashed) {
            QFile inTrash(dir.filePath(dataFolder + QStringLiteral("/Trash/files/chat.bmp")));
            QVERIFY(inTrash.open(QIODevice::ReadOnly));
            QCOMPARE(inTrash.readAll(), QByteArray("BM picture"));
        }
    }
};

REGISTER_TEST(FileSystemTest);
#include "test_file_system.moc"
