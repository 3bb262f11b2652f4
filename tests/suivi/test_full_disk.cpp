// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "suivi/photos/photo_import.h"
#include "suivi/reading/csv_export.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A folder on a file system of `kilobytes`, as a nearly full disk: a tmpfs mounted in a mount namespace of
// this thread's own (so that nothing else on the machine sees it), which takes root.
class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes)
    {
#ifdef Q_OS_LINUX
        if (geteuid() != 0) {
            m_whyNot = QStringLiteral("a tmpfs is mounted only by root");
            return;
        }
        static const int unshared
            = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            ? 0
            : errno;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        if (unshared != 0
            || mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData())
                != 0) {
            m_whyNot = QStringLiteral("no private tmpfs here: %1")
                           .arg(QString::fromLocal8Bit(strerror(unshared ? unshared : errno)));
            return;
        }
        m_mounted = true;
#else
        Q_UNUSED(kilobytes);
        m_whyNot = QStringLiteral("a small disk is staged on Linux only");
#endif
    }
    ~SmallDisk()
    {
#ifdef Q_OS_LINUX
        if (m_mounted) {
            umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        }
#endif
    }
    QString path() const
    {
        return m_dir.path();
    }
    QString filePath(const QString &name) const
    {
        return m_dir.filePath(name);
    }
    // Empty when the folder is on the small disk.
    QString whyNot() const
    {
        return m_whyNot;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace

class FullDiskTest : public QObject
{
    Q_OBJECT

private slots:
    // A 300 × 300 picture takes 270,054 bytes: on 260 kB its last write is cut short, and the picture is
    // refused with why, nothing left behind.
    void aPhotoThatDoesNotFitIsNotAdded()
    {
        SmallDisk disk(260);
        if (!disk.whyNot().isEmpty()) {
            QSKIP(qPrintable(disk.whyNot()));
        }
        QTemporaryDir photos;
        const QString photo = photos.filePath(QStringLiteral("chat.png"));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(photo));

        const PhotoOutcome outcome = importPhoto(photo, { disk.path(), Framing::Crop, 750 });
        QCOMPARE(outcome.picture, QString());
        QCOMPARE(outcome.reason,
            QStringLiteral("impossible d'écrire dans le dossier des images (aucun espace disponible sur le "
                           "périphérique)"));
        QCOMPARE(entries(disk.path()), QStringList());
    }

    // The table (about 9 kB, written in one piece) grows past the disk's room: the export fails and the file
    // keeps its earlier content.
    void anExportThatDoesNotFitLeavesTheEarlierFile()
    {
        SmallDisk disk(8);
        if (!disk.whyNot().isEmpty()) {
            QSKIP(qPrintable(disk.whyNot()));
        }
        const QString path = disk.filePath(QStringLiteral("suivi.csv"));
        const QList<JournalSession> few(2);
        QVERIFY(!JournalReader::saveCsv(path, few));
        const QByteArray earlier = readAll(path);
        QCOMPARE(earlier, JournalReader::exportCsv(few));

        QList<JournalSession> many(120);
        for (int i = 0; i < many.size(); ++i) {
            many[i].fileName = QStringLiteral("kolVUS-profil-%1.txt").arg(i + 1);
            many[i].note = QStringLiteral("ce n'est pas un journal du jeu");
        }
        const auto failure = JournalReader::saveCsv(path, many);
        QVERIFY(failure);
        QCOMPARE(frenchReason(*failure), QStringLiteral("Aucun espace disponible sur le périphérique"));
        QCOMPARE(readAll(path), earlier);
        QCOMPARE(entries(disk.path()), QStringList { "suivi.csv" });
    }
};

REGISTER_TEST(FullDiskTest);
#include "test_full_disk.moc"
