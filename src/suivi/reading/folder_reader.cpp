// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/reading/folder_reader.h"

#include "journal/journal_format.h"
#include "journal/profile_store.h"
#include "platform/directory_listing.h"
#include "platform/file_system.h"
#include "suivi/reading/journal_parser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <numeric>
#include <queue>
#include <vector>

namespace {

using JournalReader::JournalPlace;

// A profile file as its folder lists it. Its kind comes with the listing; a regular file's size and date
// come from the file once open, so that the file system is asked once per file, as any reading asks it.
struct Listed
{
    QString path;
    QString fileName;
    bool regularFile = false; // as the listing says: opened without a look-up first
    int profileNumber = 0;
    int place = 0; // its index in the places read
};

// The order sessions are shown in: oldest modification first, then by number, then by place.
struct SessionOrder
{
    qint64 modified = 0; // milliseconds since the epoch; none: the oldest
    int profileNumber = 0;
    int place = 0;
    auto operator<=>(const SessionOrder &) const = default;
};

QString tooLargeNote(qint64 maxBytes)
{
    return QStringLiteral("Le fichier est trop gros pour un journal (plus de %1 Mo) : il n'a pas été lu.")
        .arg(QLocale(QLocale::French).toString(double(maxBytes) / (1024 * 1024), 'f', 0));
}

QString unreadableNote(const QFileDevice &file)
{
    return QStringLiteral("Le fichier ne peut pas être lu : %1.")
        .arg(frenchReason(FileError { errno, file.errorString() }));
}

class PlaceReader
{
public:
    PlaceReader(const QList<JournalPlace> &places, qint64 maxBytes)
        : m_places(places)
        , m_maxBytes(maxBytes)
    { }

    JournalSession listedSession(const Listed &file) const
    {
        JournalSession session;
        session.path = file.path;
        session.fileName = file.fileName;
        session.profileNumber = file.profileNumber;
        session.archive = m_places.at(file.place).archive;
        session.learner = m_places.at(file.place).learner;
        return session;
    }

    // Reads one file; anything that goes wrong becomes the session's note.
    JournalSession read(const Listed &file) const
    {
        JournalSession session = listedSession(file);
        if (!file.regularFile) {
            const QFileInfo info(file.path);
            // A link that leads to nothing is opened for the reason why (gone, or a loop of links).
            if (!info.isFile() && !(info.isSymLink() && !info.exists())) {
                session.modified = info.lastModified();
                if (!info.exists()) {
                    session.note = QStringLiteral("Le fichier n'existe plus.");
                } else if (info.isDir()) {
                    session.note = QStringLiteral("C'est un dossier, pas un fichier.");
                } else {
                    // Opening a pipe or a device of that name would wait for a writer, or never end.
                    session.note = QStringLiteral("Ce n'est pas un fichier ordinaire : il n'a pas été lu.");
                }
                return session;
            }
        }
        QFile reading(session.path);
        errno = 0;
        // Unbuffered: the bytes go straight into the array they are kept in, not through QFile's buffer
        // first.
        if (!reading.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            session.note
                = errno == ENOENT ? QStringLiteral("Le fichier n'existe plus.") : unreadableNote(reading);
            return session;
        }
        // The open file's date comes in UTC. Shown in the system's time zone as Qt reads it, it costs a
        // fraction of the C library's local time, which looks at the zone's file again for every date.
        const QDateTime modified = reading.fileTime(QFileDevice::FileModificationTime);
        session.modified = m_zone.isValid() ? modified.toTimeZone(m_zone) : modified.toLocalTime();
        const qint64 size = reading.size();
        session.size = size;
        if (size > m_maxBytes) {
            session.note = tooLargeNote(m_maxBytes);
            return session;
        }
        // One byte more than its size says the file is growing: read on, up to the limit.
        QByteArray bytes = reading.read(size + 1);
        if (bytes.size() > size) {
            bytes += reading.read(m_maxBytes + 1 - bytes.size());
        }
        if (reading.error() != QFileDevice::NoError) {
            session.note = unreadableNote(reading);
            return session;
        }
        if (bytes.size() > m_maxBytes) {
            session.note = tooLargeNote(m_maxBytes);
            return session;
        }
        JournalSession parsed = JournalReader::parse(bytes);
        parsed.path = std::move(session.path);
        parsed.fileName = std::move(session.fileName);
        parsed.profileNumber = session.profileNumber;
        parsed.archive = std::move(session.archive);
        parsed.learner = std::move(session.learner);
        parsed.modified = session.modified;
        parsed.size = bytes.size();
        return parsed;
    }

private:
    const QList<JournalPlace> &m_places;
    qint64 m_maxBytes;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
};

std::vector<Listed> listPlaces(const QList<JournalPlace> &places)
{
    std::vector<Listed> files;
    for (qsizetype place = 0; place < places.size(); ++place) {
        // Every entry, pipes, devices, sockets and broken links too, so that each gets its note.
        const QDir folder(places.at(place).folder);
        for (const ListedEntry &entry : listEntries(folder.path())) {
            if (const int number = ProfileStore::profileNumber(entry.name); number > 0) {
                files.push_back(
                    { folder.filePath(entry.name), entry.name, entry.regularFile, number, int(place) });
            }
        }
    }
    return files;
}

} // namespace

namespace JournalReader {

QList<JournalSession> readPlaces(
    const QList<JournalPlace> &places, qint64 maxBytes, qint64 readingBytes, const ReadProgress &progress)
{
    const std::vector<Listed> files = listPlaces(places);
    const PlaceReader reader(places, maxBytes);
    std::vector<JournalSession> sessions(files.size());
    std::vector<SessionOrder> order(files.size());
    // Past the budget, the oldest sessions held let their bytes and games go, so that what is held stays
    // within it, one file more at most.
    std::priority_queue<std::pair<SessionOrder, std::size_t>,
        std::vector<std::pair<SessionOrder, std::size_t>>, std::greater<>>
        held;
    qint64 heldBytes = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        sessions[i] = reader.read(files[i]);
        const JournalSession &session = sessions[i];
        order[i] = { session.modified.isValid() ? session.modified.toMSecsSinceEpoch()
                                                : std::numeric_limits<qint64>::min(),
            session.profileNumber, files[i].place };
        if (!session.bytes.isEmpty()) {
            held.push({ order[i], i });
            heldBytes += session.bytes.size();
        }
        while (heldBytes > readingBytes) {
            const std::size_t oldest = held.top().second;
            held.pop();
            JournalSession &dropped = sessions[oldest];
            heldBytes -= dropped.bytes.size();
            JournalSession listed = reader.listedSession(files[oldest]);
            listed.modified = dropped.modified;
            listed.size = dropped.size;
            listed.note = QStringLiteral("Non lu : les journaux plus récents remplissent déjà les %1 Mo que "
                                         "le suivi lit en une fois.")
                              .arg(readingBytes / (1024 * 1024));
            dropped = std::move(listed);
        }
        if (progress) {
            progress(int(i) + 1, int(files.size()));
        }
    }

    std::vector<std::size_t> shown(files.size());
    std::iota(shown.begin(), shown.end(), std::size_t(0));
    std::sort(shown.begin(), shown.end(), [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
    QList<JournalSession> out;
    out.reserve(qsizetype(shown.size()));
    for (const std::size_t i : shown) {
        out.append(std::move(sessions[i]));
    }
    return out;
}

QList<JournalSession> readFolder(const QString &folder, qint64 maxBytes, qint64 readingBytes)
{
    return readPlaces({ JournalPlace { folder, {}, {} } }, maxBytes, readingBytes);
}

} // namespace JournalReader
