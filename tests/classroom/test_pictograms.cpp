// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/pictograms.h"
#include "registry.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

namespace {
// The pictogram as the programs drew it from its SVG drawing when they were shown, before it was rendered
// at build time.
QImage drawnFromSvg(const QString &name, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(CLASSER_PICTOGRAM_SVGS "/%1.svg").arg(name));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

struct Difference
{
    int largest = 0; // in steps of 255, the largest of a pixel's four channels
    int far = 0; // the pixels off by more than an eighth
};

// Compared as premultiplied colours: how far apart the two look once laid over any background.
Difference difference(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Difference found;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            int pixel = 0;
            for (const int shift : { 0, 8, 16, 24 }) {
                pixel = qMax(pixel, qAbs(int((l[x] >> shift) & 0xFF) - int((r[x] >> shift) & 0xFF)));
            }
            found.largest = qMax(found.largest, pixel);
            found.far += pixel > 32;
        }
    }
    return found;
}
} // namespace

class PictogramsTest : public QObject
{
    Q_OBJECT

private slots:
    void lookAsDrawnFromSvg_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("asIcon");
        QTest::addColumn<bool>("renderedAtThatSide");
        const int font = QFontMetrics(QApplication::font()).height();
        QTest::newRow("learner choice") << 16 << 1.0 << true << true;
        QTest::newRow("learner choice, 2x") << 16 << 2.0 << true << true;
        QTest::newRow("learners page, buttons") << 40 << 1.0 << true << true;
        QTest::newRow("learners page, buttons, 2x") << 40 << 2.0 << true << true;
        QTest::newRow("learners page, list") << 48 << 1.0 << true << true;
        QTest::newRow("learners page, list, 3x") << 48 << 3.0 << true << true;
        QTest::newRow("sessions table") << font << 1.0 << false << true;
        QTest::newRow("sessions table, 2x") << font << 2.0 << false << true;
        // The chooser's buttons, as it lays them out for that many learners on that screen.
        QTest::newRow("chooser, 30 learners, 800 x 600") << 56 << 1.0 << false << false;
        QTest::newRow("chooser, 16 learners, 1024 x 768") << 100 << 1.0 << false << false;
        QTest::newRow("chooser, 2 learners, 1024 x 768") << 237 << 1.0 << false << false;
        QTest::newRow("chooser, 2 learners, 3840 x 2160 at 2x") << 333 << 2.0 << false << false;
    }
    void lookAsDrawnFromSvg()
    {
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        QFETCH(bool, asIcon);
        QFETCH(bool, renderedAtThatSide);
        const int pixels = qRound(side * ratio);
        for (const QString &name : Pictograms::names()) {
            const QPixmap shown = asIcon ? Pictograms::icon(name, side).pixmap(QSize(side, side), ratio)
                                         : Pictograms::render(name, side, ratio);
            QCOMPARE(shown.size(), QSize(pixels, pixels));
            QCOMPARE(shown.devicePixelRatio(), ratio);
            const Difference found = difference(shown.toImage(), drawnFromSvg(name, pixels));
            const QString said
                = QStringLiteral("%1 at %2 px: off by up to %3, %4 pixels by more than an eighth")
                      .arg(name)
                      .arg(pixels)
                      .arg(found.largest)
                      .arg(found.far);
            if (renderedAtThatSide) {
                // Only the PNG file's straight (not premultiplied) colours stand between the two: a faint
                // edge pixel's colour is rounded on its way in and out, by a step or two.
                QVERIFY2(found.largest <= 2, qPrintable(said));
            } else {
                // Scaled down from the next larger rendering, an edge's antialiasing is an average of smaller
                // pixels rather than the drawing's own coverage: the outlines soften by up to a pixel, and
                // only they may differ, fewer pixels far off than five times the side (a scaling that picks
                // pixels rather than averaging them gives six to eight).
                QVERIFY2(found.far <= 5 * pixels, qPrintable(said));
            }
        }
    }

    // A learners list written by a later version may name a pictogram this one lacks: a blank square.
    void unknownIsBlank()
    {
        const QImage shown = Pictograms::render(QStringLiteral("licorne"), 40).toImage();
        QImage blank(40, 40, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        QCOMPARE(shown.size(), blank.size());
        QCOMPARE(difference(shown, blank).largest, 0);
    }
};

REGISTER_TEST(PictogramsTest);
#include "test_pictograms.moc"
