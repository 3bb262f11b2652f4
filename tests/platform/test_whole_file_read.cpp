// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"

#include "platform/file_system.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <sys/stat.h>

// A file read whole into a buffer that goes from one file to the next, whatever its size says since it was
// listed.
class WholeFileReadTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row writes bytes, passes expected as the size the file was listed with and maxBytes as
    // the limit, and gives the length the read must report.
    void readsToTheEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("expected"); // the size it was listed with
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<qint64>("length");

        // Each line is 16 bytes, so the journal is 16000 bytes.
        const QByteArray journal = QByteArray("09:00:01 - Fin\r\n").repeated(1000);
        QTest::newRow("as listed") << journal << qint64(journal.size()) << qint64(1 << 20)
                                   << qint64(journal.size());
        // Listed at 100 bytes, yet all 16000 are read: the read goes past the listed size to the
        // end of the file.
        QTest::newRow("grown since") << journal << qint64(100) << qint64(1 << 20) << qint64(journal.size());
        // Listed at 16500, the read stops at the real end, 16000.
        QTest::newRow("shrunk since")
            << journal << qint64(journal.size() + 500) << qint64(1 << 20) << qint64(journal.size());
        // With a limit of 4000 the length comes out as 4001, one past the limit, which marks the
        // file as over it; the buffer holds its first 4001 bytes.
        QTest::newRow("over the limit: one byte more")
            << journal << qint64(100) << qint64(4000) << qint64(4001);
        QTest::newRow("empty") << QByteArray() << qint64(0) << qint64(1 << 20) << qint64(0);
    }

    void readsToTheEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, expected);
        QFETCH(qint64, maxBytes);
        QFETCH(qint64, length);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kolVUS-profil-1.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        // The buffer starts with other content; only its first read.length bytes are compared, so
        // the read must write from its start.
        QByteArray buffer("left from the file before");
        const FileRead read = readWholeFile(path, buffer, expected, maxBytes);
        QVERIFY(!read.error);
        QCOMPARE(read.length, length);
        QCOMPARE(QByteArrayView(buffer.constData(), read.length),
            QByteArrayView(bytes).first(std::min(qint64(bytes.size()), length)));
    }

    void failsWithoutBlocking()
    {
        QTemporaryDir dir;
        QByteArray buffer;
        // A missing file gives an error carrying errno ENOENT, and frenchReason turns that code
        // into French text.
        const FileRead missing = readWholeFile(dir.filePath(QStringLiteral("gone.txt")), buffer, 10, 100);
        QVERIFY(missing.error);
        QCOMPARE(missing.error->code, ENOENT);
        QCOMPARE(frenchReason(*missing.error), QStringLiteral("Aucun fichier ou dossier de ce type"));

        // A pipe with no writer, put where a journal was listed: read as empty, not waited on.
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        // mkfifo returns 0 on success; the read that follows must come back with no bytes instead
        // of waiting for a writer that never comes.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const FileRead fromPipe = readWholeFile(pipe, buffer, 10, 100);
        QCOMPARE(fromPipe.length, 0);

        // A folder gives an error with EISDIR rather than a length.
        const FileRead folder = readWholeFile(dir.path(), buffer, 10, 100);
        QVERIFY(folder.error);
        QCOMPARE(folder.error->code, EISDIR);
    }
};

// Registered so that the shared test runner executes this class.
REGISTER_TEST(WholeFileReadTest);
#include "test_whole_file_read.moc"
