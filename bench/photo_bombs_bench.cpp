// SPDX-License-Identifier: GPL-3.0-or-later
// Photos of a few kilobytes that declare hundreds of millions of pixels or more, given to the import:
// each must be refused before anything is decoded. The time of each refusal, and the memory the process
// reached over them all beyond what it held before the first (its own process, so that nothing else has
// raised that mark).
// Run by scripts/bench; never by the tests.
//
//   photo_bombs_bench [--quick]

#include "support.h"

#include "../tests/support/photo_bombs.h"
#include "suivi/photos/photo_import.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Bomb
{
    QString name;
    QString file;
    QByteArray bytes;
    QString reason; // the refusal expected
};

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    const bench::OffscreenApplication app(argc, argv);
    const int rounds = app.quick() ? 3 : 11;
    QTemporaryDir work;
    const QString pictures = work.filePath(QStringLiteral("images"));
    QDir().mkpath(pictures);

    // The tile: a picture of 512 × 512 encoded by heif-enc, stored once, referred to by every grid cell.
    const QString png = work.filePath(QStringLiteral("tuile.png"));
    const QString heic = work.filePath(QStringLiteral("tuile.heic"));
    QImage tile(512, 512, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    QByteArray tileFile;
    if (tile.save(png)
        && QProcess::execute(QStringLiteral("heif-enc"), { QStringLiteral("-o"), heic, png }) == 0) {
        QFile file(heic);
        tileFile = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    if (tileFile.isEmpty()) {
        std::fprintf(stderr, "photo_bombs_bench: heif-enc made no tile (libheif-examples)\n");
        return 2;
    }
    const QString tooLarge = QStringLiteral("image trop grande");
    const QList<Bomb> bombs {
        { QStringLiteral("a HEIC grid of 32 × 32 references to one tile, 16384 × 16384"),
            QStringLiteral("grille.heic"),
            photo_bombs::heifGrid(tileFile, tile.size(), 32, 32, QSize(16384, 16384)), tooLarge },
        { QStringLiteral("a HEIC grid of 32767 × 32767"), QStringLiteral("grande-grille.heic"),
            photo_bombs::heifGrid(tileFile, tile.size(), 64, 64, QSize(32767, 32767)), tooLarge },
        { QStringLiteral("a HEIC grid of 32 × 32 references to a tile said to be 64 × 64, coded 512 × 512"),
            QStringLiteral("tuile-menteuse.heic"),
            photo_bombs::heifGrid(tileFile, QSize(64, 64), 32, 32, QSize(2048, 2048)),
            QStringLiteral("fichier abîmé") },
        { QStringLiteral("a progressive JPEG declaring 45000 × 45000"), QStringLiteral("progressive.jpg"),
            photo_bombs::jpegDeclaring(QSize(45000, 45000), true), tooLarge },
    };
    for (const Bomb &bomb : bombs) {
        if (bomb.bytes.isEmpty() || !writeAll(work.filePath(bomb.file), bomb.bytes)) {
            std::fprintf(stderr, "photo_bombs_bench: cannot make %s\n", qPrintable(bomb.file));
            return 2;
        }
    }

    const qint64 before = bench::statusKb("VmHWM");
    QList<double> times;
    QStringList sizes;
    for (const Bomb &bomb : bombs) {
        std::vector<double> samples;
        for (int round = 0; round < rounds; ++round) {
            PhotoOutcome outcome;
            samples.push_back(bench::timeMs([&] {
                outcome = importPhoto(work.filePath(bomb.file), { pictures, Framing::Crop, 750 });
            }));
            if (outcome.reason != bomb.reason) {
                std::fprintf(stderr, "photo_bombs_bench: %s was not refused as expected: %s\n",
                    qPrintable(bomb.file),
                    qPrintable(outcome.reason.isEmpty() ? outcome.picture : outcome.reason));
                return 2;
            }
        }
        times << bench::median(samples);
        sizes << QStringLiteral("%1 bytes").arg(bomb.bytes.size());
    }
    const double grownMb = (bench::statusKb("VmHWM") - before) / 1024.0;

    bench::printHeader();
    bench::reportInfo(QStringLiteral("photo bombs: the files"), sizes.join(QStringLiteral(", ")));
    for (qsizetype i = 0; i < bombs.size(); ++i) {
        bench::reportBound(QStringLiteral("photo bombs: refusing %1").arg(bombs.at(i).name), times.at(i),
            QStringLiteral("ms"), 100);
    }
    bench::reportBound(QStringLiteral("photo bombs: memory reached beyond the start, over all the refusals"),
        grownMb, QStringLiteral("MB"), 100);
    return bench::allMet() ? 0 : 1;
}
