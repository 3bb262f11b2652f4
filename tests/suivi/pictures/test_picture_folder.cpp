// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/failure.h"
#include "registry.h"
#include "suivi/pictures/picture_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

using State = PictureFolder::State;

void writePicture(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(0x20, 0x60, 0xC0));
    QVERIFY(image.save(path, "BMP"));
}

// Three pictures the game deals and a file it steps over, listed and left unwatched: only the test lists
// the folder again.
class Folder
{
public:
    Folder()
    {
        writePicture(path(QStringLiteral("a.bmp")), { 40, 30 });
        writePicture(path(QStringLiteral("b.bmp")), { 24, 36 });
        writePicture(path(QStringLiteral("c.bmp")), { 30, 30 });
        QFile notes(path(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("texte") == 5);
        notes.close();
        pictures.setRefreshDelay(60 * 60 * 1000);
        pictures.setFolder(m_dir.path());
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QStringList files() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    PictureFolder pictures;

private:
    QTemporaryDir m_dir;
};

// The failure a command ends with, or empty.
QString failureOf(const std::function<void()> &command)
{
    try {
        command();
    } catch (const Failure &failure) {
        return failure.message();
    }
    return {};
}

} // namespace

class PictureFolderTest : public QObject
{
    Q_OBJECT

private slots:
    // Listed again, a file that did not change keeps what was read of it at once; one that changed waits
    // for a new reading, and one that is no picture any more is stepped over.
    void listedAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("stateListed"); // b.bmp's, before anything is read again
        QTest::addColumn<QString>("sizeRead"); // b.bmp's, once read
        QTest::newRow("unchanged") << QString() << int(State::Shown) << QStringLiteral("24 × 36");
        QTest::newRow("written again")
            << QStringLiteral("written") << int(State::Waiting) << QStringLiteral("50 × 20");
        QTest::newRow("made a folder") << QStringLiteral("folder") << int(State::SteppedOver) << QString();
    }
    void listedAgain()
    {
        QFETCH(QString, change);
        QFETCH(int, stateListed);
        QFETCH(QString, sizeRead);
        Folder folder;
        PictureFolder &pictures = folder.pictures;
        QTRY_COMPARE(pictures.counts().waiting, 0);
        pictures.holdReading(true);
        const QString b = folder.path(QStringLiteral("b.bmp"));
        if (change == QLatin1String("written")) {
            writePicture(b, { 50, 20 });
        } else if (change == QLatin1String("folder")) {
            QVERIFY(QFile::remove(b) && QDir().mkdir(b));
        }
        pictures.refresh();
        const auto entryB = [&] { return pictures.entry(pictures.rowOf(QStringLiteral("b.bmp"))); };
        QCOMPARE(int(entryB().state), stateListed);
        QCOMPARE(pictures.entry(pictures.rowOf(QStringLiteral("a.bmp"))).state, State::Shown);
        pictures.holdReading(false);
        QTRY_COMPARE(pictures.counts().waiting, 0);
        const QSize pixels = entryB().pixels;
        QCOMPARE(pixels.isEmpty()
                ? QString()
                : QStringLiteral("%1 × %2").arg(QLocale(QLocale::French).toString(pixels.width()),
                    QLocale(QLocale::French).toString(pixels.height())),
            sizeRead);
        QCOMPARE(pictures.dealtNames().contains(QStringLiteral("b.bmp")), !sizeRead.isEmpty());
    }

    // A picture moved in the game's order is renamed in its place; a place out of the order or an entry the
    // game steps over renames nothing, and a picture gone since the listing leaves every name as it was and
    // the folder listed again.
    void movePicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("removed"); // since the listing
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("to the first place")
            << "c.bmp" << 0 << QString() << "01-c.bmp" << QString()
            << QStringList { "01-c.bmp", "02-a.bmp", "03-b.bmp", "notes.txt" };
        QTest::newRow("past the last place") << "a.bmp" << 3 << QString() << QString() << QString()
                                             << QStringList { "a.bmp", "b.bmp", "c.bmp", "notes.txt" };
        QTest::newRow("stepped over") << "notes.txt" << 0 << QString() << QString() << QString()
                                      << QStringList { "a.bmp", "b.bmp", "c.bmp", "notes.txt" };
        QTest::newRow("another gone since the listing")
            << "c.bmp" << 0 << "b.bmp" << QString()
            << QStringLiteral("« b.bmp » n'a pas pu être renommée ; l'ordre des images n'a pas changé.")
            << QStringList { "a.bmp", "c.bmp", "notes.txt" };
    }
    void movePicture()
    {
        QFETCH(QString, name);
        QFETCH(int, place);
        QFETCH(QString, removed);
        QFETCH(QString, newName);
        QFETCH(QString, failure);
        QFETCH(QStringList, files);
        Folder folder;
        if (!removed.isEmpty()) {
            QVERIFY(QFile::remove(folder.path(removed)));
        }
        QString moved;
        QCOMPARE(failureOf([&] { moved = folder.pictures.movePicture(name, place); }), failure);
        QCOMPARE(moved, newName);
        QCOMPARE(folder.files(), files);
        QStringList listed;
        for (const PictureFolder::Entry &entry : folder.pictures.entries()) {
            listed << entry.name;
        }
        QCOMPARE(listed, files);
    }

    // Only a picture the game deals goes to the trash; a picture gone since the listing says so.
    void trash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed"); // since the listing
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("failure");
        QTest::newRow("a picture") << "b.bmp" << false << true << QString();
        QTest::newRow("stepped over") << "notes.txt" << false << false << QString();
        QTest::newRow("gone since the listing")
            << "b.bmp" << true << true
            << QStringLiteral(
                   "« b.bmp » n'a pas été mise à la corbeille : l'image n'est plus dans le dossier.");
    }
    void trash()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QFETCH(bool, taken);
        QFETCH(QString, failure);
        Folder folder;
        QTemporaryDir data;
        const QByteArray previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        if (removed) {
            QVERIFY(QFile::remove(folder.path(name)));
        }
        bool result = false;
        const QString error = failureOf([&] { result = folder.pictures.trash(name); });
        qputenv("XDG_DATA_HOME", previousData);
        QCOMPARE(error, failure);
        QCOMPARE(result, taken && failure.isEmpty());
        QCOMPARE(QFile::exists(data.filePath(QStringLiteral("Trash/files/") + name)), taken && !removed);
        QCOMPARE(QFileInfo::exists(folder.path(name)), !taken);
        QCOMPARE(folder.pictures.rowOf(name) >= 0, !taken);
    }
};

REGISTER_TEST(PictureFolderTest);
#include "test_picture_folder.moc"
