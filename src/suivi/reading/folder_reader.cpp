// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/reading/folder_reader.h"

#include "journal/journal_format.h"
#include "journal/profile_store.h"
#include "platform/file_system.h"
#include "suivi/reading/journal_parser.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// What the listing tells of a profile file, asked of the file system once.
struct Listed
{
    QFileInfo info;
    int profileNumber = 0;
    QDateTime modified;
    int place = 0; // its index in the places read
};

JournalSession listedSession(const Listed &file)
{
    JournalSession session;
    session.path = file.info.filePath();
    session.fileName = file.info.fileName();
    session.profileNumber = file.profileNumber;
    session.modified = file.modified;
    return session;
}

QString tooLargeNote(qint64 maxBytes)
{
    return QStringLiteral("Le fichier est trop gros pour un journal (plus de %1 Mo) : il n'a pas été lu.")
        .arg(QLocale(QLocale::French).toString(double(maxBytes) / (1024 * 1024), 'f', 0));
}

// Reads one file; anything that goes wrong becomes the session's note.
JournalSession readListed(const Listed &file, qint64 maxBytes)
{
    JournalSession session = listedSession(file);
    const QFileInfo &info = file.info;
    if (!info.exists()) {
        session.note = QStringLiteral("Le fichier n'existe plus.");
        return session;
    }
    if (info.isDir()) {
        session.note = QStringLiteral("C'est un dossier, pas un fichier.");
        return session;
    }
    // Opening a pipe or a device of that name would wait for a writer, or never end.
    if (!info.isFile()) {
        session.note = QStringLiteral("Ce n'est pas un fichier ordinaire : il n'a pas été lu.");
        return session;
    }
    const qint64 size = info.size();
    session.size = size;
    if (size > maxBytes) {
        session.note = tooLargeNote(maxBytes);
        return session;
    }
    QFile reading(session.path);
    errno = 0;
    // Unbuffered: the bytes go straight into the array they are kept in, not through QFile's buffer first.
    if (!reading.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        session.note = QStringLiteral("Le fichier ne peut pas être lu : %1.")
                           .arg(frenchReason(FileError { errno, reading.errorString() }));
        return session;
    }
    // One byte more than listed says the file has grown since: read on, up to the limit.
    QByteArray bytes = reading.read(size + 1);
    if (bytes.size() > size) {
        bytes += reading.read(maxBytes + 1 - bytes.size());
    }
    if (reading.error() != QFileDevice::NoError) {
        session.note = QStringLiteral("Le fichier ne peut pas être lu : %1.")
                           .arg(frenchReason(FileError { errno, reading.errorString() }));
        return session;
    }
    if (bytes.size() > maxBytes) {
        session.note = tooLargeNote(maxBytes);
        return session;
    }
    JournalSession parsed = JournalReader::parse(bytes);
    parsed.path = session.path;
    parsed.fileName = session.fileName;
    parsed.profileNumber = session.profileNumber;
    parsed.modified = session.modified;
    parsed.size = bytes.size();
    return parsed;
}

} // namespace

namespace JournalReader {

QList<JournalSession> readPlaces(
    const QList<JournalPlace> &places, qint64 maxBytes, qint64 readingBytes, const ReadProgress &progress)
{
    std::vector<Listed> files;
    for (qsizetype place = 0; place < places.size(); ++place) {
        // System takes in pipes, devices, sockets and broken links, so that each gets its note.
        QDirIterator it(
            places.at(place).folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            if (const int number = ProfileStore::profileNumber(it.fileName()); number > 0) {
                const QFileInfo info = it.fileInfo();
                files.push_back({ info, number, info.lastModified(), int(place) });
            }
        }
    }
    std::sort(files.begin(), files.end(), [](const Listed &a, const Listed &b) {
        if (a.modified != b.modified) {
            return a.modified < b.modified;
        }
        return a.profileNumber != b.profileNumber ? a.profileNumber < b.profileNumber : a.place < b.place;
    });

    // The newest sessions matter most: they are the ones read while the budget lasts.
    const int total = int(files.size());
    QList<JournalSession> sessions(qsizetype(files.size()));
    qint64 budget = readingBytes;
    for (qsizetype i = sessions.size() - 1; i >= 0; --i) {
        const Listed &file = files[std::size_t(i)];
        const qint64 size = file.info.isFile() ? file.info.size() : 0;
        JournalSession &session = sessions[i];
        if (size > budget && size <= maxBytes) {
            session = listedSession(file);
            session.size = size;
            session.note = QStringLiteral("Non lu : les journaux plus récents remplissent déjà les %1 Mo que "
                                          "le suivi lit en une fois.")
                               .arg(readingBytes / (1024 * 1024));
        } else {
            session = readListed(file, maxBytes);
            if (size <= maxBytes) {
                budget -= size;
            }
        }
        session.archive = places.at(file.place).archive;
        session.learner = places.at(file.place).learner;
        if (progress) {
            progress(total - int(i), total);
        }
    }
    return sessions;
}

QList<JournalSession> readFolder(const QString &folder, qint64 maxBytes, qint64 readingBytes)
{
    return readPlaces({ JournalPlace { folder, {}, {} } }, maxBytes, readingBytes);
}

} // namespace JournalReader
