// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/photo_import.h"

#include "suivi/photos/photo_reading.h"
#include "suivi/photos/picture_names.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

PhotoOutcome importPhoto(const QString &photoPath, const ImportSettings &settings,
    const std::function<bool()> &cancelled, PhotoBuffers *buffers)
{
    PhotoBuffers ownBuffers;
    PhotoOutcome outcome;
    outcome.photo = photoPath;
    const auto stop = [&] {
        outcome.cancelled = cancelled && cancelled();
        return outcome.cancelled;
    };
    if (stop()) {
        return outcome;
    }
    PhotoRead read
        = readPhoto(photoPath, settings.framing, settings.largestSide, buffers ? *buffers : ownBuffers);
    if (read.upright.isNull()) {
        outcome.reason = read.reason;
        return outcome;
    }
    if (stop()) {
        return outcome;
    }
    const QImage picture = squarePicture(read.upright, settings.framing, settings.largestSide);
    read = {}; // the decoded photo's memory goes back to the buffers for the next one
    const QString wanted = pictureNameFor(photoPath);
    for (;;) {
        const QString name = freeName(settings.folder, wanted);
        const QString path = QDir(settings.folder).filePath(name);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP")) {
            outcome.reason = cannotWriteReason;
            return outcome; // the unfinished file goes with `file`
        }
        if (stop()) {
            return outcome;
        }
        // The commit would replace an entry another program made under this name meanwhile.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            file.cancelWriting();
            continue;
        }
        if (!file.commit()) {
            outcome.reason = cannotWriteReason;
            return outcome;
        }
        outcome.picture = name;
        return outcome;
    }
}
