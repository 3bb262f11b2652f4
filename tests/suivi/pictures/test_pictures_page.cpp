// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"
#include "platform/proportional.h"
#include "platform/work_pool.h"
#include "registry.h"
#include "suivi/photos/import_dialog.h"
#include "suivi/photos/import_panel.h"
#include "suivi/pictures/deal_preview.h"
#include "suivi/pictures/picture_folder.h"
#include "suivi/pictures/picture_folder_model.h"
#include "suivi/pictures/pictures_page.h"
#include "suivi/suivi_window.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUrl>
#include <numeric>

namespace {

using State = PictureFolder::State;

// A bitmap of one colour in the given pixel format, written by Qt's own BMP writer.
void writePicture(const QString &path, QSize size, QImage::Format format = QImage::Format_RGB888)
{
    // The pixels always start as RGB888 and are converted only at save time, so a format such as
    // Indexed8 or Mono changes how the BMP is stored, not the colour it was filled with.
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(0x20, 0x60, 0xC0));
    // A failed QVERIFY here returns from this helper only; the test goes on, but the failure is
    // still recorded.
    QVERIFY(image.convertToFormat(format).save(path, "BMP"));
}

// Writes the bytes exactly as given, with no text-mode translation, so the "\r\n" in the notes
// file reaches the disk unchanged.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A small red PNG held in memory, used to give a non-BMP file a .bmp name.
QByteArray pngBytes()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A learner's picture folder as an adult may leave it: pictures in three BMP kinds, and what the game steps
// over or refuses.
class SampleFolder
{
public:
    SampleFolder()
    {
        // Creating the subfolder also creates "images" itself, which every write below needs; the
        // subfolder's .bmp name makes it look like a picture by name alone.
        QDir(m_dir.path()).mkpath(QStringLiteral("images/sous-dossier.bmp"));
        writePicture(path(QStringLiteral("a.bmp")), { 40, 30 });
        writePicture(path(QStringLiteral("B.bmp")), { 24, 36 }, QImage::Format_Indexed8);
        writePicture(path(QStringLiteral("c.BMP")), { 33, 33 }, QImage::Format_Mono);
        writeBytes(path(QStringLiteral("notes.txt")), "pas une image\r\n");
        // QFile::link takes the target first, so lien.bmp is a link to nulle-part.bmp, which is
        // never created: the link leads nowhere.
        QFile::link(path(QStringLiteral("nulle-part.bmp")), path(QStringLiteral("lien.bmp")));
        // PNG content under a .bmp name: refused by content, not stepped over by extension.
        writeBytes(path(QStringLiteral("faux.bmp")), pngBytes());
        writePicture(path(QStringLiteral("tronque.bmp")), { 40, 30 });
        // The file is cut after its 54-byte header plus 10 of its 30 rows of 40 × 3 = 120 bytes:
        // 54 + 1200 = 1254 bytes, the total the expected remarks quote.
        QFile::resize(path(QStringLiteral("tronque.bmp")), 54 + 40 * 3 * 10);
    }
    // The picture folder sits one level below the temporary directory, so messages can name files
    // as "images/…".
    QString images() const { return m_dir.filePath(QStringLiteral("images")); }
    QString path(const QString &name) const { return QDir(images()).filePath(name); }

private:
    // Removed with all its contents when the SampleFolder is destroyed.
    QTemporaryDir m_dir;
};

// The default screen of 1024 × 768 is the one the size and hint expectations below use when no
// screen is given.
PicturesPageOptions optionsFor(const QString &folder, QSize screen = { 1024, 768 })
{
    PicturesPageOptions options;
    options.folder = folder;
    options.screenSize = screen;
    return options;
}

// A part of the page, found by its name.
template <class Part> Part &partOf(const QWidget &page, const char *name)
{
    // findChild searches the whole widget tree by object name. A missing part ends the run with
    // qFatal, because a reference cannot be returned empty.
    Part *part = page.findChild<Part *>(QLatin1String(name));
    if (!part) {
        qFatal("The page has no %s", name);
    }
    return *part;
}
PictureFolder &picturesOf(const QWidget &page)
{
    return partOf<PictureFolder>(page, "pictureFolder");
}
PictureFolderModel &modelOf(const QWidget &page)
{
    return partOf<PictureFolderModel>(page, "pictureFolderModel");
}
QTableView &tableOf(const QWidget &page)
{
    return partOf<QTableView>(page, "pictureTable");
}
DealPreview &previewOf(const QWidget &page)
{
    return partOf<DealPreview>(page, "dealPreview");
}

// A folder counts as read once no entry is waiting, whatever the outcome of each reading.
bool allRead(const PictureFolder &pictures)
{
    return pictures.counts().waiting == 0;
}

void select(PicturesPage &page, const QString &name)
{
    // rowOf returns -1 for an unknown name; the check stops the helper before an invalid index is
    // set.
    const int row = picturesOf(page).rowOf(name);
    QVERIFY(row >= 0);
    // Setting the table's current index is what chooses the picture for the preview and for the
    // trash and move buttons.
    tableOf(page).setCurrentIndex(modelOf(page).index(row, 0));
}

// Matches the exact text, including its '&' mnemonic marker; returns nullptr when no button
// matches.
QPushButton *buttonOf(const QWidget &page, const QString &text)
{
    for (auto *candidate : page.findChildren<QPushButton *>()) {
        if (candidate->text() == text) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace

class PicturesPageTest : public QObject
{
    Q_OBJECT

private slots:
    // One page on one sample folder serves the tests that use m_page. The wait makes sure every
    // entry has been read before those tests look at rows or status.
    void initTestCase()
    {
        m_folder = std::make_unique<SampleFolder>();
        m_page = std::make_unique<PicturesPage>(optionsFor(m_folder->images()));
        m_page->show();
        QTRY_VERIFY(allRead(picturesOf(*m_page)));
    }
    // The page goes before the folder, so the page no longer exists when its temporary directory
    // is deleted.
    void cleanupTestCase()
    {
        m_page.reset();
        m_folder.reset();
    }

    // Every entry in listing order, the pictures numbered as the game deals them, and what the game does with
    // each, the refused files with the game's own words.
    void rowsInTheGameOrder_data()
    {
        // One data row per entry; "state" is the enum stored as an int and "size" is empty for
        // entries that are not shown.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("remark");
        const auto add = [](int row, const char *name, int turn, State state, const QString &size,
                             const QString &remark) {
            // The entry's name also serves as the data row's tag.
            QTest::newRow(name) << row << QString::fromUtf8(name) << turn << int(state) << size << remark;
        };
        // Listing order ignores case: a, B, c, then faux, lien, notes, sous-dossier, tronque. Only
        // shown or refused entries get a turn, so tronque.bmp is fifth after faux.bmp is fourth.
        add(0, "a.bmp", 1, State::Shown, QStringLiteral("40 × 30"), {});
        add(1, "B.bmp", 2, State::Shown, QStringLiteral("24 × 36"), {});
        add(2, "c.BMP", 3, State::Shown, QStringLiteral("33 × 33"), {});
        // Refused files still take a turn: the game deals them and then fails to show them.
        add(3, "faux.bmp", 4, State::Refused, {}, QStringLiteral("refusé : ce n'est pas un fichier BMP"));
        add(4, "lien.bmp", 0, State::SteppedOver, {},
            QStringLiteral("ignoré : c'est un lien qui ne mène nulle part"));
        add(5, "notes.txt", 0, State::SteppedOver, {},
            QStringLiteral("ignoré : ce n'est pas un fichier BMP"));
        add(6, "sous-dossier.bmp", 0, State::SteppedOver, {}, QStringLiteral("ignoré : c'est un dossier"));
        // The byte count uses a narrow no-break space (U+202F) as the thousands separator: 1 254.
        add(7, "tronque.bmp", 5, State::Refused, {},
            QStringLiteral(
                "refusé : le fichier est tronqué ou son en-tête est faux (40 × 30 pixels annoncés, "
                "1\u202f254 octets en tout)"));
    }
    void rowsInTheGameOrder()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(int, turn);
        QFETCH(int, state);
        QFETCH(QString, size);
        QFETCH(QString, remark);
        const PictureFolderModel &model = modelOf(*m_page);
        // Every entry is listed, including the three the game steps over: 3 shown + 2 refused + 3
        // stepped over = 8.
        QCOMPARE(model.rowCount(), 8);
        const auto text = [&](int column) { return model.index(row, column).data().toString(); };
        QCOMPARE(text(PictureFolderModel::Name), name);
        // A turn of 0 means the game never deals the entry, and the column is then empty, not "0".
        QCOMPARE(text(PictureFolderModel::Turn), turn > 0 ? QString::number(turn) : QString());
        QCOMPARE(model.index(row, 0).data(PictureFolderModel::StateRole).toInt(), state);
        QCOMPARE(text(PictureFolderModel::Size), size);
        QCOMPARE(text(PictureFolderModel::Remark), remark);
        const bool greyed = State(state) == State::SteppedOver;
        // Only the Name column is coloured: grey for stepped over, dark red for refused, and no
        // foreground set (an invalid QColor) for shown pictures.
        QCOMPARE(model.index(row, PictureFolderModel::Name).data(Qt::ForegroundRole).value<QColor>(),
            greyed                               ? QColor(0x80, 0x80, 0x80)
                : State(state) == State::Refused ? QColor(0xB0, 0, 0)
                                                 : QColor());
        // Only shown pictures carry a thumbnail, and it fits within the folder's thumbnail size in
        // both directions.
        if (State(state) == State::Shown) {
            const QImage thumbnail
                = model.index(row, PictureFolderModel::Name).data(Qt::DecorationRole).value<QImage>();
            QVERIFY(!thumbnail.isNull());
            QVERIFY(thumbnail.width() <= picturesOf(*m_page).thumbnailSize().width());
            QVERIFY(thumbnail.height() <= picturesOf(*m_page).thumbnailSize().height());
        }
    }

    // The error box's text, word for word as the game will show it, naming the file from its working folder.
    void refusedFilesSayWhatTheGameWillSay()
    {
        const PictureFolder &pictures = picturesOf(*m_page);
        // The error text names the file by its path from the working folder, "images/…", not by
        // its absolute path.
        QCOMPARE(pictures.entry(pictures.rowOf(QStringLiteral("faux.bmp"))).errorText,
            QStringLiteral(
                "Impossible d'afficher l'image « images/faux.bmp » : ce n'est pas un fichier BMP."));
        QCOMPARE(pictures.entry(pictures.rowOf(QStringLiteral("tronque.bmp"))).errorText,
            QStringLiteral(
                "Impossible d'afficher l'image « images/tronque.bmp » : le fichier est tronqué ou son "
                "en-tête est faux (40 × 30 pixels annoncés, 1\u202f254 octets en tout)."));
        // "5 images" counts the 3 shown and the 2 refused; the 3 stepped-over entries are counted
        // apart as "éléments ignorés".
        QCOMPARE(m_page->status(),
            QStringLiteral("5 images, montrées à tour de rôle dans cet ordre, dont 2 que le jeu refusera ; "
                           "3 éléments ignorés."));
    }

    // Changes made in a file manager while the page is open: a picture added, one removed, one written again.
    void followsTheFolder()
    {
        // A folder and page of the test's own, so that the shared sample stays as the other tests
        // expect it.
        SampleFolder folder;
        PicturesPage page(optionsFor(folder.images()));
        // The refresh delay is set low so that changes on disk show up within the QTRY waits.
        picturesOf(page).setRefreshDelay(10);
        page.show();
        PictureFolder &pictures = picturesOf(page);
        QTRY_VERIFY(allRead(pictures));

        // "0" sorts before every letter, so the new picture takes row 0 and turn 1, and every
        // later turn moves up by one.
        writePicture(folder.path(QStringLiteral("0-nouvelle.bmp")), { 50, 20 });
        QTRY_COMPARE(modelOf(page).rowCount(), 9);
        QTRY_VERIFY(allRead(pictures));
        QCOMPARE(pictures.entry(0).name, QStringLiteral("0-nouvelle.bmp"));
        QCOMPARE(pictures.entry(0).turn, 1);
        QCOMPARE(
            modelOf(page).index(0, PictureFolderModel::Size).data().toString(), QStringLiteral("50 × 20"));
        // tronque.bmp moves from turn 5 to turn 6 because of the new first picture.
        QCOMPARE(pictures.entry(pictures.rowOf(QStringLiteral("tronque.bmp"))).turn, 6);

        // With a.bmp gone, 0-nouvelle.bmp keeps turn 1 and B.bmp is back to turn 2; the row count
        // returns to 8.
        QVERIFY(QFile::remove(folder.path(QStringLiteral("a.bmp"))));
        QTRY_COMPARE(pictures.rowOf(QStringLiteral("a.bmp")), -1);
        QCOMPARE(modelOf(page).rowCount(), 8);
        QCOMPARE(pictures.entry(pictures.rowOf(QStringLiteral("B.bmp"))).turn, 2);

        // Completed in place, as a copy that was still under way: read again, no longer refused.
        QTRY_VERIFY(pictures.watchedPaths().contains(
            QDir(pictures.folder()).filePath(QStringLiteral("tronque.bmp"))));
        // Rewritten whole at the size its header announces, it is now a complete picture.
        writePicture(folder.path(QStringLiteral("tronque.bmp")), { 40, 30 });
        QTRY_COMPARE(pictures.entry(pictures.rowOf(QStringLiteral("tronque.bmp"))).state, State::Shown);
        // The status is rebuilt after the new reading: still 5 images, but only one refused.
        QTRY_VERIFY(
            page.status().startsWith(QStringLiteral("5 images, montrées à tour de rôle dans cet ordre, "
                                                    "dont 1 que le jeu refusera")));
    }

    // The chosen picture is read first, for the preview, then the rows in view, before the rows far below
    // or above them; after a scroll, the rows it brought into view. One thread of the picture pool, so that
    // the readings come in the order they were taken.
    void rowsInViewReadFirst_data()
    {
        // For 39 the view cannot put the last row at the top, so the first row in view is read
        // back from the table instead of assumed.
        QTest::addColumn<int>("scrolledTo"); // the row brought to the top of the view
        QTest::newRow("at the top") << 0;
        QTest::newRow("in the middle") << 20;
        QTest::newRow("at the end") << 39;
    }
    void rowsInViewReadFirst()
    {
        QFETCH(int, scrolledTo);
        QTemporaryDir dir;
        constexpr int count = 40;
        // Zero-padded names (p00 … p39) make the listing order match the numbers, so row i is
        // picture i.
        const auto name = [](int i) { return QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0')); };
        for (int i = 0; i < count; ++i) {
            writePicture(dir.filePath(name(i)), { 30, 20 });
        }
        // With one worker thread, readings finish in the order they were started, so the order of
        // entryRead signals shows the order of the queue.
        QThreadPool &pool = picturePool();
        const int threads = pool.maxThreadCount();
        pool.setMaxThreadCount(1);
        // The scope guard restores the pool's thread count even when a check returns early, since
        // the pool is shared with the other tests.
        const auto restore = qScopeGuard([&] { pool.setMaxThreadCount(threads); });
        PicturesPage page(optionsFor(dir.path()));
        page.resize(700, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PictureFolder &pictures = picturesOf(page);
        QTableView &table = tableOf(page);
        QTRY_VERIFY(allRead(pictures));
        // Row 5 becomes the chosen picture, which the preview needs read before anything else.
        select(page, name(5));

        // Every picture written again, so that each is read anew once the folder is listed again.
        pictures.holdReading(true);
        for (int i = 0; i < count; ++i) {
            writePicture(dir.filePath(name(i)), { 20, 30 });
        }
        // Each file now has a new size on disk, so the reload marks every entry as waiting; the
        // count check confirms all 40 are waiting.
        page.reload();
        QCOMPARE(pictures.counts().waiting, count);
        table.scrollTo(modelOf(page).index(scrolledTo, 0), QAbstractItemView::PositionAtTop);
        const int first = table.rowAt(0);
        // rowAt returns -1 when the bottom pixel of the viewport lies below the last row, as at
        // the end of the list; the last row is then the final one.
        int last = table.rowAt(table.viewport()->height() - 1);
        last = last < 0 ? count - 1 : last;
        // At least three rows must be in view, and fewer than a quarter of the list, so "in view"
        // is a real subset and the order check means something.
        QVERIFY2(first >= 0 && last - first >= 2 && last - first < count / 4,
            qPrintable(QStringLiteral("rows %1 to %2 in view").arg(first).arg(last)));
        // The spy is attached before reading resumes, so it sees every reading.
        QSignalSpy read(&pictures, &PictureFolder::entryRead);
        pictures.holdReading(false);
        QTRY_VERIFY(allRead(pictures));

        QList<int> order;
        // The first argument of entryRead is the row that was read.
        for (const QList<QVariant> &arguments : std::as_const(read)) {
            order << arguments.at(0).toInt();
        }
        QList<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        QList<int> everyRow(count);
        std::iota(everyRow.begin(), everyRow.end(), 0);
        // Sorted, the readings are exactly 0 … 39: no row skipped, none read twice.
        QCOMPARE(sorted, everyRow); // each once
        // Row 5 is left out of the rows in view because it was already read first. When the view
        // is scrolled elsewhere it is not in view at all, yet it still comes first.
        QList<int> inView;
        for (int row = first; row <= last; ++row) {
            if (row != 5) {
                inView << row;
            }
        }
        QCOMPARE(order.first(), 5);
        // Right after the chosen picture come the rows in view, top to bottom, before any other
        // row.
        QCOMPARE(order.mid(1, inView.size()), inView);
    }

    // The copies of a picture at the deal's sizes and tops, in boxes of the size the game fits to the screen,
    // drawn by the game's picture boxes, smallest first, for either edition.
    void previewAtTheDealsSizes_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("four");
        QTest::addColumn<QSize>("box");
        // Only the size and the y of each rect are compared; x is set to 0 and left unchecked.
        QTest::addColumn<QList<QRect>>("placements"); // left unchecked: only width, height and top
        const auto placed = [](std::initializer_list<std::array<int, 3>> sizes) {
            QList<QRect> list;
            for (const auto &[w, h, top] : sizes) {
                // Each triple is width, height and top, stored as a QRect at x = 0.
                list << QRect(0, top, w, h);
            }
            return list;
        };
        // At 650 × 500 each top plus its height is 127, so the copies end at the same line; four
        // copies grow in steps of 32 pixels.
        QTest::newRow("650x500, four")
            << QSize(650, 500) << true << QSize(129, 129)
            << placed({ { 32, 32, 95 }, { 64, 64, 63 }, { 96, 96, 31 }, { 127, 127, 0 } });
        // With three copies the steps are wider: 43, 85 and 127, with tops 84, 42 and 0.
        QTest::newRow("650x500, three") << QSize(650, 500) << false << QSize(129, 129)
                                        << placed({ { 43, 43, 84 }, { 85, 85, 42 }, { 127, 127, 0 } });
        // At 1024 × 768 the largest slot, 200 × 299, is taller than its 203 × 198 box.
        QTest::newRow("1024x768, four")
            << QSize(1024, 768) << true << QSize(203, 198)
            << placed({ { 50, 75, 148 }, { 100, 150, 100 }, { 150, 225, 51 }, { 200, 299, 3 } });
        QTest::newRow("1024x768, three") << QSize(1024, 768) << false << QSize(203, 198)
                                         << placed({ { 67, 100, 132 }, { 134, 200, 67 }, { 200, 299, 3 } });
    }
    void previewAtTheDealsSizes()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, four);
        QFETCH(QSize, box);
        QFETCH(QList<QRect>, placements);
        // A page of its own on the shared folder, with the screen size from the data row.
        PicturesPage page(optionsFor(m_folder->images(), screen));
        page.show();
        DealPreview &preview = previewOf(page);
        // Clicking the radio button chooses the edition, which sets whether the preview shows four
        // copies or three.
        QRadioButton *edition = four ? preview.fourObjects() : preview.threeObjects();
        QTest::mouseClick(edition, Qt::LeftButton);
        QVERIFY(edition->isChecked());
        select(page, QStringLiteral("a.bmp"));
        // The preview fills once the picture is decoded; slot 1 is the smallest copy.
        QTRY_VERIFY(!preview.slot(1)->picture().isNull());
        // copies() returns a standard container, hence the size_t comparison with the number of
        // placements.
        QCOMPARE(preview.copies().size(), size_t(placements.size()));
        // Ranks count from 1, smallest copy first, matching the order of the placements.
        for (int rank = 1; rank <= int(placements.size()); ++rank) {
            const QRect expected = placements.at(rank - 1);
            const PictureBox *slot = preview.slot(rank);
            QCOMPARE(preview.box(rank)->size(), box);
            QCOMPARE(slot->size(), expected.size());
            QCOMPARE(slot->y(), expected.y());
            QVERIFY(slot->isVisible());
            // Drawn as the game draws it: fitted to the slot, from its top-left corner.
            QCOMPARE(slot->picture().rendering().size(), proportionalSize(QSize(40, 30), expected.size()));
        }
    }

    // A large picture is decoded for the preview at the size of its largest copy, as the game decodes it,
    // and its copies are laid out by the file's own size.
    void previewDecodesAtTheLargestCopy()
    {
        QTemporaryDir dir;
        writePicture(dir.filePath(QStringLiteral("scan.bmp")), { 1600, 1200 });
        PicturesPage page(optionsFor(dir.path()));
        // The spy is attached before show(), so that the first decoding is caught.
        QSignalSpy ready(&picturesOf(page), &PictureFolder::pictureReady);
        page.show();
        QTRY_VERIFY(!previewOf(page).slot(1)->picture().isNull());
        QVERIFY(!ready.isEmpty());
        // The second argument of pictureReady is the decoded image: 1600 × 1200 scaled to the
        // largest copy's width of 200 gives 200 × 150, a factor of 8.
        QCOMPARE(ready.constLast().at(1).value<QImage>().size(), QSize(200, 150));
        // The size column shows the file's own size, with narrow no-break spaces as thousands
        // separators.
        QCOMPARE(modelOf(page).index(0, PictureFolderModel::Size).data().toString(),
            QStringLiteral("1\u202f600 × 1\u202f200"));
        const DealPreview &preview = previewOf(page);
        // Four slots are checked without any edition being chosen; these are the 1024 × 768 sizes
        // from the deal table above.
        const QList<QSize> slotSizes { { 50, 75 }, { 100, 150 }, { 150, 225 }, { 200, 299 } };
        for (int rank = 1; rank <= 4; ++rank) {
            QCOMPARE(preview.slot(rank)->size(), slotSizes.at(rank - 1));
            // Each copy is drawn at the proportions of the 1600 × 1200 file, not of the smaller
            // image it was decoded into.
            QCOMPARE(preview.slot(rank)->picture().drawnSize(),
                proportionalSize({ 1600, 1200 }, slotSizes.at(rank - 1)));
        }
        QCOMPARE(preview.hint(),
            QStringLiteral("L'image est plus large que haute : elle s'affichera en entier, avec un "
                           "espace sous chaque copie."));
    }

    void hintSaysWhatIsCut_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QString>("hint");
        // %1 is the largest share of a copy's height that is cut, followed by a no-break space
        // (U+00A0) before the per-cent sign.
        const QString upright = QStringLiteral("L'image est plus haute que large : le bas des copies sera "
                                               "coupé, jusqu'à %1\u00a0% de leur hauteur. Une image carrée "
                                               "s'affichera mieux.");
        QTest::newRow("upright, 1024x768") << QSize(1024, 768) << QSize(30, 40) << upright.arg(27);
        QTest::newRow("upright, 800x600") << QSize(800, 600) << QSize(30, 40) << upright.arg(16);
        // The same 30 × 40 picture loses nothing on this smaller screen, so no cut is announced.
        QTest::newRow("upright, 650x500")
            << QSize(650, 500) << QSize(30, 40) << QStringLiteral("Les copies s'afficheront en entier.");
        // A few rows of a square picture go unseen: no word of a cut.
        QTest::newRow("square, 1024x768")
            << QSize(1024, 768) << QSize(40, 40) << QStringLiteral("Les copies s'afficheront en entier.");
        // Just 10% taller than wide, the picture already loses 11% of each copy's height at 1024 ×
        // 768.
        QTest::newRow("a little taller than wide, 1024x768")
            << QSize(1024, 768) << QSize(40, 44) << upright.arg(11);
        // On a large screen even a square picture is cut, and the hint then gives the pixel count
        // as well as the share.
        QTest::newRow("square, 3840x2160")
            << QSize(3840, 2160) << QSize(40, 40)
            << QStringLiteral(
                   "Le bas des copies sera coupé de 51 pixels au plus (27\u00a0% de leur hauteur). Une "
                   "image un peu plus large que haute s'affichera en entier.");
        QTest::newRow("wide, 1024x768")
            << QSize(1024, 768) << QSize(40, 30)
            << QStringLiteral("L'image est plus large que haute : elle s'affichera en "
                              "entier, avec un espace sous chaque copie.");
    }
    void hintSaysWhatIsCut()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, picture);
        QFETCH(QString, hint);
        QTemporaryDir dir;
        // One picture per folder, so the page chooses it without a click.
        writePicture(dir.filePath(QStringLiteral("image.bmp")), picture);
        PicturesPage page(optionsFor(dir.path(), screen));
        page.show();
        // The hint is read only once the preview holds the decoded picture.
        QTRY_VERIFY(!previewOf(page).slot(1)->picture().isNull());
        QCOMPARE(previewOf(page).hint(), hint);
    }

    // Keyboard: the next row's picture shows in the preview; an entry stepped over shows empty boxes and why.
    void previewFollowsTheList()
    {
        PicturesPage page(optionsFor(m_folder->images()));
        page.show();
        // The window is activated so that the key press below reaches the table.
        page.activateWindow();
        QTRY_VERIFY(!previewOf(page).slot(1)->picture().isNull());
        // a.bmp, 40 × 30, fitted into the 200 × 299 slot is limited by the width: 200 × 150.
        QCOMPARE(previewOf(page).slot(4)->picture().rendering().size(), QSize(200, 150));
        QTest::keyClick(&tableOf(page), Qt::Key_Down);
        // Down moves to B.bmp, 24 × 36, which is limited by the height: 299 × 24 / 36 = 199.3, so
        // 199 × 299.
        QTRY_COMPARE(previewOf(page).slot(4)->picture().rendering().size(), QSize(199, 299));
        select(page, QStringLiteral("notes.txt"));
        // A stepped-over entry clears the preview at once, with no wait for any reading.
        QVERIFY(previewOf(page).slot(4)->picture().isNull());
        QCOMPARE(previewOf(page).hint(),
            QStringLiteral("Le jeu ne montrera pas cet élément (ignoré : ce n'est pas un fichier BMP)."));
        select(page, QStringLiteral("faux.bmp"));
        // The refused picture's hint quotes the same remark as its row in the list.
        QTRY_COMPARE(previewOf(page).hint(),
            QStringLiteral("Le jeu ne montrera pas cette image (refusé : ce n'est pas un fichier BMP)."));
    }

    // No folder, or one the game finds no picture in: the page says so, with the game's own words.
    void folderWithoutPictures()
    {
        QTemporaryDir dir;
        // The folder path points inside the temporary directory but is never created, so the page
        // starts on a folder that does not exist.
        const QString missing = dir.filePath(QStringLiteral("images"));
        PicturesPage page(optionsFor(missing));
        picturesOf(page).setRefreshDelay(10);
        page.show();
        QCOMPARE(modelOf(page).rowCount(), 0);
        // The message names the folder with native separators.
        QCOMPARE(page.status(),
            QStringLiteral(
                "Le dossier « %1 » n'existe pas. Choisissez-en un autre avec « Changer de dossier ».")
                .arg(QDir::toNativeSeparators(missing)));
        // The page keeps watching the missing path, so creating it and adding a file refreshes the
        // list without a reload.
        QVERIFY(QDir().mkpath(missing));
        writeBytes(QDir(missing).filePath(QStringLiteral("notes.txt")), "texte");
        QTRY_COMPARE(modelOf(page).rowCount(), 1);
        // QString::arg replaces every %1, so both places in the message show the same native path.
        QTRY_COMPARE(page.status(),
            QStringLiteral(
                "Le jeu ne trouvera aucune image ici ; il affichera : « Aucune image à afficher : le "
                "dossier « %1 » (%1) ne contient aucun fichier BMP. »")
                .arg(QDir::toNativeSeparators(missing)));
    }

    // A photo dropped on the page becomes a picture of its folder and is chosen; the chosen picture moves in
    // the game's order by renaming, and goes to the trash, from the page's own buttons.
    void addOrderAndTrashFromThePage()
    {
        QTemporaryDir dir;
        const QString images = dir.filePath(QStringLiteral("images"));
        const QString data = dir.filePath(QStringLiteral("données"));
        QVERIFY(QDir().mkpath(images) && QDir().mkpath(data));
        for (const char *name : { "a.bmp", "b.bmp" }) {
            writePicture(QDir(images).filePath(QLatin1String(name)), { 30, 30 });
        }
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        const QString photoPath = dir.filePath(QStringLiteral("chat.png"));
        QVERIFY(photo.save(photoPath));
        // XDG_DATA_HOME is moved into the temporary directory so that the trash used is data/Trash
        // and not the user's own.
        const QByteArray previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));

        PicturesPageOptions options = optionsFor(images);
        // confirmTrash always answers yes, so the trash button acts without a dialog.
        options.confirmTrash = [](QWidget *, const QString &) { return true; };
        PicturesPage page(options);
        picturesOf(page).setRefreshDelay(10);
        page.show();
        QTRY_VERIFY(allRead(picturesOf(page)));
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(photoPath) });
        // The drag of a local PNG must be accepted on entry before the drop is delivered.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&page, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&page, &drop);
        // The drop opens an import dialog as a child of the page; start() begins the conversion,
        // which gets up to 30 seconds.
        auto *dialog = page.findChild<ImportDialog *>();
        QVERIFY(dialog);
        dialog->start();
        // The converted photo takes the PNG's base name with a .bmp extension and lands after
        // a.bmp and b.bmp, at row 2, where it is chosen.
        QTRY_COMPARE_WITH_TIMEOUT(picturesOf(page).rowOf(QStringLiteral("chat.bmp")), 2, 30000);
        QTRY_COMPARE(tableOf(page).currentIndex().row(), 2);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);

        const auto button = [&page](const QString &text) { return buttonOf(page, text); };
        QPushButton *earlier = button(QStringLiteral("&Plus tôt"));
        QPushButton *later = button(QStringLiteral("Plus ta&rd"));
        // The new picture is the last one, so it can move earlier but not later.
        QVERIFY(earlier && later && earlier->isEnabled() && !later->isEnabled());
        QTest::mouseClick(earlier, Qt::LeftButton);
        // Moving one step renames all three with two-digit prefixes, so the name order on disk
        // becomes the game's order: 01-a, 02-chat, 03-b.
        QCOMPARE(QDir(images).entryList(QDir::Files, QDir::Name),
            QStringList({ "01-a.bmp", "02-chat.bmp", "03-b.bmp" }));
        // The selection follows the renamed file to its new row.
        QTRY_COMPARE(
            picturesOf(page).entry(tableOf(page).currentIndex().row()).name, QStringLiteral("02-chat.bmp"));
        QCOMPARE(picturesOf(page).entry(picturesOf(page).rowOf(QStringLiteral("02-chat.bmp"))).turn, 2);

        QTest::mouseClick(button(QStringLiteral("&Mettre à la corbeille…")), Qt::LeftButton);
        // The environment is restored before the checks below, so that a failing check does not
        // leave it changed for later tests.
        qputenv("XDG_DATA_HOME", previousData);
        QCOMPARE(QDir(images).entryList(QDir::Files, QDir::Name), QStringList({ "01-a.bmp", "03-b.bmp" }));
        // The trashed file lands under Trash/files within the data folder, keeping its name.
        QVERIFY(QFile::exists(data + QStringLiteral("/Trash/files/02-chat.bmp")));
        QTRY_COMPARE(picturesOf(page).rowOf(QStringLiteral("02-chat.bmp")), -1);
    }

    // Only a picture the game deals goes to the trash, and only once the adult has said yes to a question
    // naming it.
    void trashAsksAndTakesOnlyPictures()
    {
        SampleFolder folder;
        QTemporaryDir data;
        const QByteArray previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        // Each question asked is recorded, and the answer given is read from answer at the time of
        // asking.
        QStringList questions;
        bool answer = false;
        PicturesPageOptions options = optionsFor(folder.images());
        options.confirmTrash = [&](QWidget *, const QString &question) {
            questions << question;
            return answer;
        };
        PicturesPage page(options);
        page.show();
        QPushButton *trash = buttonOf(page, QStringLiteral("&Mettre à la corbeille…"));
        QVERIFY(trash);
        // The three entries the game steps over: a folder, a text file and a dangling link.
        for (const char *name : { "sous-dossier.bmp", "notes.txt", "lien.bmp" }) {
            select(page, QLatin1String(name));
            QVERIFY2(!trash->isEnabled(), name);
            // trashCurrent is called directly, past the disabled button: it must still neither ask
            // nor remove anything.
            page.trashCurrent();
        }
        QVERIFY(questions.isEmpty());
        // The folder, the file and the link all remain just as they were.
        QVERIFY(QFileInfo(folder.path(QStringLiteral("sous-dossier.bmp"))).isDir());
        QVERIFY(QFile::exists(folder.path(QStringLiteral("notes.txt"))));
        QVERIFY(QFileInfo(folder.path(QStringLiteral("lien.bmp"))).isSymLink());

        select(page, QStringLiteral("B.bmp"));
        QVERIFY(trash->isEnabled());
        // The first answer is no: the question is asked once, naming the picture, and the file
        // stays.
        QTest::mouseClick(trash, Qt::LeftButton);
        QCOMPARE(questions,
            QStringList { QStringLiteral("Mettre l'image « B.bmp » à la corbeille ? Le jeu ne la montrera "
                                         "plus ; vous pourrez la récupérer dans la corbeille.") });
        QVERIFY(QFile::exists(folder.path(QStringLiteral("B.bmp"))));

        answer = true;
        // The same question, answered yes this time, sends B.bmp to the trash in the temporary
        // data folder.
        QTest::mouseClick(trash, Qt::LeftButton);
        qputenv("XDG_DATA_HOME", previousData);
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("B.bmp"))));
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("Trash/files/B.bmp"))));
    }

    // A picture dragged within the list goes where it is dropped in the game's order, renamed as the
    // buttons rename it; an entry the game steps over cannot be dragged.
    void dragWithinTheList_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target"); // the row dropped at; empty: the space under the list
        QTest::addColumn<bool>("above"); // the upper or the lower edge of that row
        QTest::addColumn<QStringList>("expected");
        // d.bmp dropped on the upper edge of a.bmp becomes first, and every picture is renamed
        // with its new position.
        QTest::newRow("last above the first")
            << "d.bmp"
            << "a.bmp" << true << QStringList { "01-d.bmp", "02-a.bmp", "03-b.bmp", "04-c.bmp" };
        QTest::newRow("first below the third")
            << "a.bmp"
            << "c.bmp" << false << QStringList { "01-b.bmp", "02-c.bmp", "03-a.bmp", "04-d.bmp" };
        // notes.txt sorts after d.bmp, so dropping below it puts b.bmp after all the pictures.
        QTest::newRow("below an entry stepped over")
            << "b.bmp"
            << "notes.txt" << false << QStringList { "01-a.bmp", "02-c.bmp", "03-d.bmp", "04-b.bmp" };
        QTest::newRow("under the list") << "a.bmp" << QString() << false
                                        << QStringList { "01-b.bmp", "02-c.bmp", "03-d.bmp", "04-a.bmp" };
        // Dropped above c.bmp, b.bmp is already in place: nothing is renamed and the names keep no
        // prefix.
        QTest::newRow("back in its own place")
            << "b.bmp"
            << "c.bmp" << true << QStringList { "a.bmp", "b.bmp", "c.bmp", "d.bmp" };
    }
    void dragWithinTheList()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(bool, above);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        for (const char *name : { "a.bmp", "b.bmp", "c.bmp", "d.bmp" }) {
            writePicture(dir.filePath(QLatin1String(name)), { 30, 30 });
        }
        writeBytes(dir.filePath(QStringLiteral("notes.txt")), "texte");
        PicturesPage page(optionsFor(dir.path()));
        // The window is made tall enough for all five rows and some empty space below them, where
        // a drop can land.
        page.resize(900, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PictureFolderModel &model = modelOf(page);
        const PictureFolder &pictures = picturesOf(page);
        QTableView &table = tableOf(page);
        // An entry the game steps over cannot be dragged.
        QVERIFY(!(model.flags(model.index(pictures.rowOf(QStringLiteral("notes.txt")), 0))
            & Qt::ItemIsDragEnabled));
        select(page, dragged);

        const int draggedRow = pictures.rowOf(dragged);
        // The drag carries two cells of the same row, as a mouse drag across a row would; they
        // still count as one picture.
        std::unique_ptr<QMimeData> mime(model.mimeData({ model.index(draggedRow, PictureFolderModel::Turn),
            model.index(draggedRow, PictureFolderModel::Name) }));
        QVERIFY(mime);
        QPoint at;
        if (target.isEmpty()) {
            const QRect last = table.visualRect(model.index(model.rowCount() - 1, PictureFolderModel::Name));
            // 20 pixels below the last row is empty space in the viewport, which counts as a drop
            // after everything.
            at = QPoint(last.center().x(), last.bottom() + 20);
            QVERIFY(table.viewport()->rect().contains(at));
        } else {
            const QRect row = table.visualRect(model.index(pictures.rowOf(target), PictureFolderModel::Name));
            // One pixel inside the row's upper or lower edge chooses whether the drop goes before
            // or after that row.
            at = QPoint(row.center().x(), above ? row.top() + 1 : row.bottom() - 1);
        }
        // Item views take drag and drop events on their viewport; enter, move and drop are sent in
        // the order a real drag delivers them, each set to a move.
        QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(table.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        move.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(table.viewport(), &move);
        QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(table.viewport(), &drop);

        // Only the .bmp files are compared, since notes.txt keeps its name in every case.
        QTRY_COMPARE(
            QDir(dir.path()).entryList({ QStringLiteral("*.bmp") }, QDir::Files, QDir::Name), expected);
        // The dragged picture's expected name is either unchanged or ends with "-" and its old
        // name; the selection must have followed it.
        const auto movedName = std::find_if(expected.cbegin(), expected.cend(),
            [&](const QString &name) { return name == dragged || name.endsWith(u'-' + dragged); });
        QTRY_COMPARE(pictures.entry(table.currentIndex().row()).name, *movedName);
        // Four pictures plus notes.txt: the drop renames files and never removes one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 5); // notes.txt kept

        // Photos from a file manager dropped on the list are taken for adding, not refused by it.
        QMimeData photos;
        photos.setUrls({ QUrl::fromLocalFile(dir.filePath(QStringLiteral("chat.png"))) });
        // A copy drag with file URLs is accepted by the list for adding, even though it does not
        // come from the list itself.
        QDragEnterEvent photoEnter(at, Qt::CopyAction, &photos, Qt::LeftButton, {});
        QApplication::sendEvent(table.viewport(), &photoEnter);
        QVERIFY(photoEnter.isAccepted());
    }

    // On the Images tab, every button answers its own Alt letter: one letter taken twice (by a button, a
    // label, a menu or a tab) would only move the focus between them.
    void altLettersOfTheImagesTab()
    {
        QTemporaryDir journals;
        SuiviOptions options;
        options.folder = journals.path();
        // showError does nothing, so that no error box can block the test.
        options.showError = [](QWidget *, const QString &) {};
        SuiviWindow window(options);
        const PicturesPage &page = *window.findChild<PicturesPage *>();
        QStringList labels;
        // Every visible button with text must have an Alt letter, and its text joins the list
        // checked for clashes.
        for (const QAbstractButton *button : page.findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(&page) && !button->text().isEmpty()) {
                QVERIFY2(!QKeySequence::mnemonic(button->text()).isEmpty(), qPrintable(button->text()));
                labels << button->text();
            }
        }
        for (const QLabel *label : page.findChildren<QLabel *>()) {
            // Only labels with a buddy are counted, since a label's Alt letter works only when it
            // has a buddy.
            if (label->buddy()) {
                labels << label->text();
            }
        }
        // Menu titles and tab titles are counted too, because they answer Alt letters in the same
        // window.
        for (const QAction *menu : window.menuBar()->actions()) {
            labels << menu->text();
        }
        const auto *tabs = qobject_cast<QTabWidget *>(window.centralWidget());
        QVERIFY(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            labels << tabs->tabText(i);
        }
        // Each Alt key sequence is mapped to the first label that took it; a second label with the
        // same key fails the test, naming both labels.
        QHash<QKeySequence, QString> taken;
        for (const QString &label : std::as_const(labels)) {
            const QKeySequence letter = QKeySequence::mnemonic(label);
            // A label with no '&' takes no letter and cannot clash.
            if (letter.isEmpty()) {
                continue;
            }
            QVERIFY2(!taken.contains(letter),
                qPrintable(QStringLiteral("%1 : « %2 » et « %3 »")
                               .arg(letter.toString(), taken.value(letter), label)));
            taken.insert(letter, label);
        }
    }

private:
    // The sample folder and the page shared by the tests that use m_page, created in initTestCase
    // and destroyed page first in cleanupTestCase.
    std::unique_ptr<SampleFolder> m_folder;
    std::unique_ptr<PicturesPage> m_page;
};

REGISTER_TEST(PicturesPageTest);
#include "test_pictures_page.moc"
