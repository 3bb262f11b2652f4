// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks, each a ratio against a baseline measured in the same run (medians of several runs), as
// one Markdown table. Run by scripts/bench; never by the tests.
//
//   classer_bench [--quick] [startup] [deal] [paint] [memory] [growth] [folder] [save]
//
// With no figure named, all of them. In-process figures run on the offscreen platform; the start-up figure
// starts the programs on the platform of the environment (QT_QPA_PLATFORM, or the X server of DISPLAY).

#include "figures.h"
#include "support.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // Offscreen for the figures measured here, without changing the children's environment.
    std::vector<char *> qtArgs { argv[0], const_cast<char *>("-platform"), const_cast<char *>("offscreen") };
    int qtArgc = int(qtArgs.size());
    QApplication app(qtArgc, qtArgs.data());

    // Child processes of the memory figure: both have the same application object.
    if (argc == 4 && std::strcmp(argv[1], "--peak-of-program") == 0) {
        return peakOfProgram(argv[2], std::atoi(argv[3]));
    }

    QStringList figures;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else {
            figures << QString::fromLocal8Bit(argv[i]);
        }
    }
    const QStringList known { "startup", "deal", "paint", "memory", "growth", "folder", "save" };
    for (const QString &figure : figures) {
        if (!known.contains(figure)) {
            std::fprintf(stderr, "usage: classer_bench [--quick] [%s]...\n", qPrintable(known.join("] [")));
            return 2;
        }
    }
    if (figures.isEmpty()) {
        figures = known;
    }

    const int scale = quick ? 1 : 3;
    bench::printHeader();
    for (const QString &figure : figures) {
        if (figure == QLatin1String("startup")) {
            startupFigure(5 * scale);
        } else if (figure == QLatin1String("deal")) {
            dealFigure(3 * scale);
        } else if (figure == QLatin1String("paint")) {
            paintFigure(10 * scale);
        } else if (figure == QLatin1String("memory")) {
            peakMemoryFigure(scale);
        } else if (figure == QLatin1String("growth")) {
            growthFigure();
        } else if (figure == QLatin1String("folder")) {
            folderFigure(scale);
        } else if (figure == QLatin1String("save")) {
            saveFigure(10 * scale);
        }
    }
    return bench::allMet() ? 0 : 1;
}
