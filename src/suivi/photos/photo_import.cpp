// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/photo_import.h"

#include "suivi/photos/photo_reading.h"
#include "suivi/photos/picture_names.h"
#include "suivi/photos/picture_order.h"

#include "platform/file_system.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace {

// "impossible d'écrire dans le dossier des images (aucun espace disponible sur le périphérique)".
QString writeFailure(int code)
{
    QString cause = frenchReason(FileError { code, QString() });
    if (code == 0 || cause == frenchReason(FileError {})) {
        return cannotWriteReason; // a cause we have no French words for goes unsaid
    }
    cause[0] = cause.at(0).toLower();
    return QStringLiteral("%1 (%2)").arg(cannotWriteReason, cause);
}

} // namespace

ConvertedPhoto convertPhoto(const QString &photoPath, const ImportSettings &settings,
    const std::function<bool()> &cancelled, PhotoBuffers *buffers)
{
    const Framing framing = settings.framing;
    const int largestSide = settings.largestSide;
    PhotoBuffers ownBuffers;
    ConvertedPhoto converted;
    converted.photo = photoPath;
    const auto stop = [&] {
        converted.cancelled = cancelled && cancelled();
        return converted.cancelled;
    };
    if (stop()) {
        return converted;
    }
    PhotoRead read = readPhoto(photoPath, framing, largestSide, buffers ? *buffers : ownBuffers);
    if (read.upright.isNull()) {
        converted.reason = read.reason;
        return converted;
    }
    if (stop()) {
        return converted;
    }
    // Encoded in memory first, then written in one checked call: QSaveFile takes a short write on a full
    // disk for success, and its commit would leave a cut picture that the game refuses.
    QBuffer encoded(&converted.picture);
    encoded.open(QIODevice::WriteOnly);
    if (!squarePicture(read.upright, framing, largestSide).save(&encoded, "BMP")) {
        converted.picture.clear();
        converted.reason = cannotWriteReason;
        return converted;
    }
    // Written and flushed here, where photos convert side by side, rather than as it is named.
    converted.file = UnnamedPicture(settings.folder, converted.picture);
    return converted; // the decoded photo's memory goes back to the buffers for the next one
}

PhotoOutcome writePicture(ConvertedPhoto converted, const ImportSettings &settings,
    const std::function<bool()> &cancelled, ImportGate *gate)
{
    PhotoOutcome outcome;
    outcome.photo = converted.photo;
    outcome.reason = converted.reason;
    outcome.cancelled = converted.cancelled;
    const auto stop = [&] {
        outcome.cancelled = cancelled && cancelled();
        return outcome.cancelled;
    };
    if (converted.picture.isEmpty()) {
        return outcome;
    }
    const QByteArray &bytes = converted.picture;
    QString wanted = pictureNameFor(converted.photo);
    if (settings.firstPlace > 0) {
        const int place = settings.firstPlace + (gate ? gate->addedCount() : 0);
        wanted = numberedName(wanted, place, place);
    }
    for (;;) {
        const QString name = freeName(settings.folder, wanted);
        const QString path = QDir(settings.folder).filePath(name);
        if (converted.file.isOpen()) {
            if (stop()) {
                return outcome;
            }
            bool attempted = false;
            int error = 0;
            const auto link = [&] {
                attempted = true;
                const bool linked = converted.file.link(path);
                error = errno;
                return linked;
            };
            if (gate ? gate->commitUnlessCancelled(name, link) : link()) {
                outcome.picture = name;
                return outcome;
            }
            if (!attempted) {
                outcome.cancelled = true;
                return outcome;
            }
            if (error == EEXIST) {
                continue; // another program made an entry of that name meanwhile
            }
            converted.file = {}; // written by name instead, which says why it cannot be
        }
        QSaveFile file(path);
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            outcome.reason = writeFailure(errno);
            return outcome;
        }
        errno = 0;
        if (file.write(bytes) != bytes.size()) {
            outcome.reason = writeFailure(errno);
            file.cancelWriting();
            return outcome; // the unfinished file goes with `file`
        }
        if (stop()) {
            file.cancelWriting();
            return outcome;
        }
        // The commit would replace an entry another program made under this name meanwhile.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            file.cancelWriting();
            continue;
        }
        bool attempted = false;
        int error = 0;
        const auto commit = [&] {
            attempted = true;
            errno = 0;
            const bool committed = file.commit();
            error = errno;
            return committed;
        };
        if (!(gate ? gate->commitUnlessCancelled(name, commit) : commit())) {
            outcome.cancelled = !attempted; // the gate was cancelled first
            if (attempted) {
                outcome.reason = writeFailure(error);
            }
            return outcome; // the unfinished file goes with `file`
        }
        outcome.picture = name;
        return outcome;
    }
}

PhotoOutcome importPhoto(const QString &photoPath, const ImportSettings &settings,
    const std::function<bool()> &cancelled, PhotoBuffers *buffers, ImportGate *gate)
{
    return writePicture(convertPhoto(photoPath, settings, cancelled, buffers), settings, cancelled, gate);
}

ImportGate::ImportGate(int total)
{
    m_report.total = total;
}

void ImportGate::cancel()
{
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
}

bool ImportGate::commitUnlessCancelled(const QString &name, const std::function<bool()> &commit)
{
    const std::lock_guard lock(m_mutex);
    if (m_cancelled) {
        return false;
    }
    if (!commit()) {
        return false;
    }
    m_report.added << name;
    return true;
}

void ImportGate::noteFailure(const PhotoOutcome &outcome)
{
    const std::lock_guard lock(m_mutex);
    m_report.failed << outcome;
}

void ImportGate::noteSettings(const ImportSettings &settings, bool madeFolder)
{
    const std::lock_guard lock(m_mutex);
    m_report.firstPlace = settings.firstPlace;
    m_report.madeFolder = madeFolder ? settings.folder : QString();
}

int ImportGate::addedCount() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_report.added.size());
}

ImportReport ImportGate::report() const
{
    const std::lock_guard lock(m_mutex);
    ImportReport report = m_report;
    report.cancelled = m_cancelled && report.added.size() + report.failed.size() < report.total;
    return report;
}
