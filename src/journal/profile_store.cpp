// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/profile_store.h"

#include "journal/file_encoding.h"
#include "journal/journal_format.h"
#include "platform/failure.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace {
// The number from which a save no longer looks for a free name: once 1 to 99 are taken, a plain
// file 100 is replaced instead of a new file being created.
constexpr int replacedNumber = 100;
} // namespace

// A null fileSystem falls back to FileSystem::real(), so only tests need to pass one.
ProfileStore::ProfileStore(QString baseFolder, std::shared_ptr<FileSystem> fileSystem)
    : m_baseFolder(std::move(baseFolder))
    , m_fileSystem(fileSystem ? std::move(fileSystem) : FileSystem::real())
{ }

QString ProfileStore::profilePath(int n) const
{
    const QString relative
        = QStringLiteral("%1/%2%3%4")
              .arg(ProfileFile::folder, ProfileFile::namePrefix, QString::number(n), ProfileFile::nameSuffix);
    // With no base folder the relative path is returned as it stands, and it then resolves against
    // the working directory.
    return m_baseFolder.isEmpty() ? relative : QDir(m_baseFolder).filePath(relative);
}

int ProfileStore::firstFreeNumber(int from) const
{
    int n = from;
    // There is no upper bound: the scan goes on while any entry, whatever its kind, bears the
    // name.
    while (m_fileSystem->nameTaken(profilePath(n))) {
        ++n;
    }
    return n;
}

int ProfileStore::chooseProfileNumber() const
{
    int n = 1;
    // Stops at the first free number, or at 100 once 1 to 99 are all taken; with 1 and 2 taken and
    // 3 free, the result is 3.
    while (n < replacedNumber && m_fileSystem->nameTaken(profilePath(n))) {
        ++n;
    }
    // At 100, a plain file is kept for replacing. firstFreeNumber(100) returns 100 itself when the
    // name is free, and 101 or more when a folder or link holds it.
    if (n == replacedNumber && !m_fileSystem->isFile(profilePath(n))) {
        n = firstFreeNumber(n);
    }
    return n;
}

QByteArray ProfileStore::encodeJournal(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines) {
        // One byte per UTF-16 unit plus the line end without its terminating zero; a surrogate
        // pair, written as one '?', only makes this an overestimate.
        size += line.size() + qsizetype(sizeof ProfileFile::lineEnd - 1);
    }
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString &line : lines) {
        ProfileFileEncoding::appendLine(bytes, line);
    }
    return bytes;
}

void ProfileStore::save(const QStringList &lines)
{
    save(encodeJournal(lines));
}

void ProfileStore::save(const QByteArray &fileBytes)
{
    int n = chooseProfileNumber();
    // Taken here means a plain file, since chooseProfileNumber moves past 100 for any other kind
    // of entry.
    if (n == replacedNumber && m_fileSystem->nameTaken(profilePath(n))) {
        const auto error = m_fileSystem->writeDurably(profilePath(n), fileBytes, FileSystem::Naming::Replace);
        if (!error) {
            return;
        }
        // A file that cannot be replaced (read-only, in use) is kept; a write that failed is reported.
        if (error->code != EPERM && error->code != EACCES && error->code != EBUSY) {
            failSaving(n, *error);
        }
        // Starts at n + 1 so that the file that could not be replaced is not chosen again.
        n = firstFreeNumber(n + 1);
    }
    // Another program may take the number meanwhile: the save then goes on to the next free one.
    while (
        const auto error = m_fileSystem->writeDurably(profilePath(n), fileBytes, FileSystem::Naming::New)) {
        // EEXIST means the name was taken after the check, and the search goes on. Any other error
        // throws, since failSaving never returns.
        if (error->code != EEXIST) {
            failSaving(n, *error);
        }
        n = firstFreeNumber(n + 1);
    }
}

void ProfileStore::failSaving(int n, const FileError &error) const
{
    // The path shown is absolute and uses the system's separators, whatever base folder the store
    // was given.
    fail(QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2.")
             .arg(QDir::toNativeSeparators(QFileInfo(profilePath(n)).absoluteFilePath()),
                 frenchReason(error)));
}

int ProfileStore::profileNumber(QStringView fileName)
{
    const QStringView prefix = ProfileFile::namePrefix;
    const QStringView suffix = ProfileFile::nameSuffix;
    // The letter case is ignored, so "KOLVUS-PROFIL-12.TXT" gives 12.
    if (!fileName.startsWith(prefix, Qt::CaseInsensitive)
        || !fileName.endsWith(suffix, Qt::CaseInsensitive)) {
        return 0;
    }
    const QStringView digits = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    // The digits must be non-empty and plain ASCII, with no sign and no leading zero ("07" gives
    // 0). At most 9 digits keeps toInt within int, as 999999999 fits.
    if (digits.isEmpty() || digits.size() > 9 || digits.front() == QLatin1Char('0')
        || !std::all_of(digits.begin(), digits.end(),
            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); })) {
        return 0;
    }
    return digits.toInt();
}
