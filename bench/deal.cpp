// SPDX-License-Identifier: GPL-3.0-or-later
// The deal (RejouerClick) against a bare QImage load of the whole picture and the same four smooth
// scalings, the deal of huge files against that of a 1024 × 768 picture, and painting the whole board
// with a huge picture against the same board with a small one.

#include "figures.h"
#include "support.h"

#include "game/edition.h"
#include "shell/form1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

namespace {
const QSize screen(1024, 768);

struct PictureFolder
{
    explicit PictureFolder(QSize size)
    {
        QDir(work.path()).mkpath(QStringLiteral("images"));
        QDir(work.path()).mkpath(QStringLiteral("personnalisation/profil"));
        picture = work.filePath(QStringLiteral("images/photo.bmp"));
        bench::writeBitmap(picture, size);
    }
    QString images() const { return work.filePath(QStringLiteral("images")); }
    QTemporaryDir work;
    QString picture;
};

// A bottom-up bitmap of `bits` a pixel whose pixels are a hole: a valid picture (colour 0, or black) of
// any size that takes no space.
void writeSparseBitmap(const QString &path, QSize size, int bits)
{
    const int paletteBytes = bits <= 8 ? 8 : 0;
    QByteArray head(54 + paletteBytes, '\0');
    char *at = head.data();
    at[0] = 'B';
    at[1] = 'M';
    qToLittleEndian<quint32>(quint32(head.size()), at + 10);
    qToLittleEndian<quint32>(40, at + 14);
    qToLittleEndian<qint32>(size.width(), at + 18);
    qToLittleEndian<qint32>(size.height(), at + 22);
    qToLittleEndian<quint16>(1, at + 26);
    qToLittleEndian<quint16>(quint16(bits), at + 28);
    if (paletteBytes > 0) {
        qToLittleEndian<quint32>(2, at + 46);
        qToLittleEndian<quint32>(0x00FFFFFF, at + 58); // white after black
    }
    const qint64 stride = (qint64(size.width()) * bits + 31) / 32 * 4;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size()
        || !file.resize(head.size() + stride * size.height())) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

QString sizeName(QSize size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

void hugeDealFigure(int rounds)
{
    // Huge valid files (sparse, in a temporary folder) deal in about the time of an ordinary picture: past
    // a large reduction, a sample of each copy pixel's source is read, not the whole file.
    const PictureFolder ordinary(QSize(1024, 768));
    auto baseline = bench::makeForm(ordinary.images(), ordinary.work.path(), screen, Edition::fourObjects());
    struct Huge
    {
        QSize size;
        int bits;
        double target;
    };
    for (const Huge &huge : { Huge { QSize(131072, 131072), 1, 3 }, Huge { QSize(26000, 26000), 24, 3 } }) {
        QTemporaryDir work;
        QDir(work.path()).mkpath(QStringLiteral("images"));
        QDir(work.path()).mkpath(QStringLiteral("personnalisation/profil"));
        writeSparseBitmap(work.filePath(QStringLiteral("images/huge.bmp")), huge.size, huge.bits);
        auto form = bench::makeForm(
            work.filePath(QStringLiteral("images")), work.path(), screen, Edition::fourObjects());
        std::vector<double> ours, base;
        for (int run = -1; run < 10 * rounds; ++run) {
            const double a = bench::timeMs([&] { baseline->RejouerClick(); });
            bench::settle();
            const double b = bench::timeMs([&] { form->RejouerClick(); });
            bench::settle();
            if (run >= 0) {
                base.push_back(a);
                ours.push_back(b);
            }
        }
        bench::reportRatio(
            QStringLiteral("deal, %1 %2-bit bitmap (%3 MB), against 1024 × 768")
                .arg(sizeName(huge.size))
                .arg(huge.bits)
                .arg(QFileInfo(work.filePath(QStringLiteral("images/huge.bmp"))).size() / 1000000),
            bench::median(ours), bench::median(base), QStringLiteral("ms"), huge.target);
    }
}
} // namespace

void dealFigure(int rounds)
{
    // The deal decodes a large picture straight to its largest copy's size: far less than a whole decode.
    for (const auto &[size, target] :
        { std::pair { QSize(1024, 768), 1.06 }, std::pair { QSize(6000, 4000), 0.2 } }) {
        const PictureFolder folder(size);
        auto form = bench::makeForm(folder.images(), folder.work.path(), screen, Edition::fourObjects());
        // The sizes the deal scales to (the same at every deal: the folder holds one picture).
        std::vector<QSize> scaled;
        for (int k = 0; k < form->board().objectCount(); ++k) {
            scaled.push_back(form->board().slot({ Row::Source, k }).picture.rendering().size());
        }
        const auto deal = [&] { form->RejouerClick(); };
        const auto bare = [&] {
            const QImage image(folder.picture);
            std::vector<QImage> copies;
            for (const QSize s : scaled) {
                copies.push_back(image.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            }
        };
        const int runs = size.width() > 2000 ? rounds : 30 * rounds;
        std::vector<double> ours, baseline;
        for (int run = -1; run < runs; ++run) { // one run to warm up
            const double a = bench::timeMs(bare);
            const double b = bench::timeMs(deal);
            bench::settle(); // the board is painted, outside the timing
            if (run >= 0) {
                baseline.push_back(a);
                ours.push_back(b);
            }
        }
        bench::reportRatio(QStringLiteral("deal (RejouerClick), %1 bitmap").arg(sizeName(size)),
            bench::median(ours), bench::median(baseline), QStringLiteral("ms"), target);
    }
    hugeDealFigure(rounds);
}

void paintFigure(int rounds)
{
    const PictureFolder huge(QSize(6000, 4000));
    const PictureFolder small(QSize(200, 200));
    auto hugeForm = bench::makeForm(huge.images(), huge.work.path(), screen, Edition::fourObjects());
    auto smallForm = bench::makeForm(small.images(), small.work.path(), screen, Edition::fourObjects());
    // Single paints in turns, many of them: the median shrugs off the other work on the machine.
    std::vector<double> ours, baseline;
    for (int run = -10; run < 20 * rounds; ++run) {
        const double a
            = bench::timeMs([&] { smallForm->repaint(); }); // the whole window, painted and flushed
        const double b = bench::timeMs([&] { hugeForm->repaint(); });
        if (run >= 0) {
            baseline.push_back(a);
            ours.push_back(b);
        }
    }
    bench::reportRatio(QStringLiteral("painting the board, 6000 × 4000 picture against 200 × 200"),
        bench::median(ours), bench::median(baseline), QStringLiteral("ms"), 1.1);
}
