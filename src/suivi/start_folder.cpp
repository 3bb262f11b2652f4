// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/start_folder.h"

#include <QFileInfo>
#include <QSettings>

QString startFolder(const QString &own, const QSettings *settings, const char *key)
{
    // `own` wins whenever it is a folder, whatever is remembered.
    if (QFileInfo(own).isDir()) {
        return own;
    }
    // Without settings nothing is remembered, and the answer falls back to `own`.
    const QString remembered = settings ? settings->value(QLatin1String(key)).toString() : QString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) {
        return remembered;
    }
    return own;
}
