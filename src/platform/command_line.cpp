// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include <QDir>
#include <QString>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#include <shellapi.h>
#endif

QStringList programArguments(int argc, char **argv)
{
    QStringList arguments;
#if defined(Q_OS_WIN)
    int count = 0;
    // On Windows the arguments are parsed again from the wide command line, so characters outside
    // the local code page survive. Entry 0, the program, is skipped, and argv is used if the
    // parsing fails.
    if (wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            arguments << QString::fromWCharArray(wide[i]);
        }
        ::LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 1; i < argc; ++i) {
        // argv[0] is skipped; each argument is decoded with the local 8-bit encoding.
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

QString programFile(const QString &folder, const QString &name)
{
#if defined(Q_OS_WIN)
    // The ".exe" suffix is added only on Windows.
    return QDir(folder).filePath(name + QStringLiteral(".exe"));
#else
    return QDir(folder).filePath(name);
#endif
}
