// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "suivi/single_instance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

// A second start of the adult's program hands its photos to the first and ends; with none running, or
// only what a crashed one left, it runs on its own.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

    // handOver blocks until answered, so it runs beside the event loop that answers it.
    static bool handOverBeside(const QString &key, const QStringList &photos)
    {
        std::atomic_bool result = false;
        QThread *thread = QThread::create([&] { result = SingleInstance(key).handOver(photos); });
        QSignalSpy finished(thread, &QThread::finished);
        thread->start();
        finished.wait(30000);
        thread->wait();
        delete thread;
        return result;
    }

private slots:
    void secondStartHandsItsPhotosOver_data()
    {
        QTest::addColumn<QStringList>("photos");
        QTest::newRow("photos") << QStringList { "/home/maîtresse/Images/chat.jpg", "/tmp/a b.png" };
        QTest::newRow("none: only show the window") << QStringList {};
    }
    void secondStartHandsItsPhotosOver()
    {
        QFETCH(QStringList, photos);
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("canal"));
        SingleInstance running(key);
        QVERIFY(running.listen());
        QSignalSpy given(&running, &SingleInstance::photosGiven);

        QVERIFY(handOverBeside(key, photos));
        QTRY_COMPARE(given.size(), 1);
        QCOMPARE(given.at(0).at(0).toStringList(), photos);
        // The running one keeps the channel: a third start cannot take it.
        QVERIFY(!SingleInstance(key).listen());
    }

    void firstStartRunsOnItsOwn()
    {
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("canal"));
        QVERIFY(!SingleInstance(key).handOver({ QStringLiteral("/tmp/chat.jpg") }));
        // What a crashed program left in the way is taken over.
        QFile left(key);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        QVERIFY(!SingleInstance(key).handOver({}));
        SingleInstance started(key);
        QVERIFY(started.listen());
        QVERIFY(handOverBeside(key, {}));
    }
};

REGISTER_TEST(SingleInstanceTest);
#include "test_single_instance.moc"
