// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"

#include <QApplication>
#include <QTest>

// Runs every registered test class. Arguments after the optional class name go to Qt Test,
// so `platform_tests ExactTest -v2` runs one class verbosely.
int main(int argc, char **argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && !args.at(1).startsWith('-')) {
        only = args.takeAt(1);
    }
    int failures = 0;
    int run = 0;
    for (const auto &entry : testing_registry::entries()) {
        if (!only.isEmpty() && only != QLatin1String(entry.name)) {
            continue;
        }
        auto test = entry.make();
        failures += QTest::qExec(test.get(), args);
        ++run;
    }
    // A misspelt class name must not pass by running nothing.
    if (run == 0) {
        qCritical("No test class named %s", qPrintable(only));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
