// SPDX-License-Identifier: GPL-3.0-or-later
// svg2bmp: renders one SVG drawing to a PNG or a 24-bit BMP at a given size, or to a Windows icon.
// Used at build time only, so the programs themselves need no SVG module.
//
//   svg2bmp IN.svg OUT.(png|bmp|ico) WIDTH HEIGHT [--background=#RRGGBB]
//
// PNG keeps the drawing's transparency unless a background is given; BMP is always
// opaque (24 bits per pixel), drawn over the background colour, white by default. An ICO holds the
// square drawing at 16, 24, 32 and 48 pixels and at WIDTH (at most 256), each stored as PNG.

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>
#include <optional>

namespace {

int usage(const char *message)
{
    std::fprintf(stderr,
        "svg2bmp: %s\nusage: svg2bmp IN.svg OUT.(png|bmp|ico) WIDTH HEIGHT [--background=#RRGGBB]\n",
        message);
    return 2;
}

int failure(const QString &message)
{
    std::fprintf(stderr, "svg2bmp: %s\n", qPrintable(message));
    return 1;
}

std::optional<int> parseSize(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0 || value > 16384)
        return std::nullopt;
    return value;
}

QImage render(QSvgRenderer &renderer, int width, int height, const std::optional<QColor> &background)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(background ? *background : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, width, height));
    return image;
}

// Qt's icon writer stores a single picture, and the Windows shell wants one for each size it shows:
// the icon file is written here, its entries PNG-encoded, as Windows reads them since Vista.
QByteArray iconFile(QSvgRenderer &renderer, int side, const std::optional<QColor> &background)
{
    QList<int> sides;
    for (const int small : { 16, 24, 32, 48 }) {
        if (small < side)
            sides << small;
    }
    sides << side;
    QList<QByteArray> pngs;
    for (const int s : sides) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        render(renderer, s, s, background).save(&buffer, "PNG");
        pngs << buffer.data();
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(sides.size());
    quint32 offset = 6 + 16 * sides.size();
    for (qsizetype i = 0; i < sides.size(); ++i) {
        const quint8 stored = sides[i] >= 256 ? 0 : quint8(sides[i]); // 0 stands for 256
        out << stored << stored << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(pngs[i].size()) << offset;
        offset += pngs[i].size();
    }
    for (const QByteArray &png : pngs)
        out.writeRawData(png.constData(), png.size());
    return bytes;
}

// The offscreen platform complains about a missing runtime folder that it never uses; that line
// would only clutter every build log. Everything else (SVG parse warnings above all) passes through.
QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    // The tool runs in builds without any display; the offscreen platform is always enough here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    QGuiApplication app(argc, argv);

    QStringList args = QCoreApplication::arguments().mid(1);
    const QLatin1String backgroundOption("--background=");
    std::optional<QColor> background;
    for (auto it = args.begin(); it != args.end();) {
        if (it->startsWith(backgroundOption)) {
            const QColor colour(it->mid(backgroundOption.size()));
            if (!colour.isValid())
                return usage("invalid background colour");
            background = colour;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    if (args.size() != 4)
        return usage("wrong number of arguments");

    const QString input = args[0];
    const QString output = args[1];
    const auto width = parseSize(args[2]);
    const auto height = parseSize(args[3]);
    if (!width || !height)
        return usage("width and height must be positive integers");

    const QString suffix = QFileInfo(output).suffix().toLower();
    const bool ico = suffix == QLatin1String("ico");
    if (suffix != QLatin1String("png") && suffix != QLatin1String("bmp") && !ico)
        return usage("output must end in .png, .bmp or .ico");
    if (ico && (*width != *height || *width > 256))
        return usage("an icon is square, 256 pixels at most");
    const bool bmp = suffix == QLatin1String("bmp");
    if (bmp && !background)
        background = QColor(Qt::white);

    QSvgRenderer renderer(input);
    if (!renderer.isValid())
        return failure(QStringLiteral("cannot read SVG drawing %1").arg(input));
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);

    if (ico) {
        QSaveFile file(output);
        if (!file.open(QIODevice::WriteOnly) || file.write(iconFile(renderer, *width, background)) < 0
            || !file.commit())
            return failure(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
        return 0;
    }

    QImage image = render(renderer, *width, *height, background);
    // With a background the picture is opaque: store it without an alpha channel.
    if (bmp)
        image = image.convertToFormat(QImage::Format_RGB888);
    else if (background)
        image = image.convertToFormat(QImage::Format_RGB32);

    // Written through a save file so that a failed run never leaves a half picture for the build to trust.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    if (!image.save(&file, bmp ? "BMP" : "PNG"))
        return failure(QStringLiteral("cannot encode %1").arg(output));
    if (!file.commit())
        return failure(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    return 0;
}
