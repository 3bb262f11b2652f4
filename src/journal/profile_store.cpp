// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/profile_store.h"

#include "journal/file_encoding.h"
#include "journal/journal_format.h"
#include "platform/failure.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
constexpr int replacedNumber = 100;
} // namespace

ProfileStore::ProfileStore(QString baseFolder, std::shared_ptr<FileSystem> fileSystem)
    : m_baseFolder(std::move(baseFolder))
    , m_fileSystem(fileSystem ? std::move(fileSystem) : FileSystem::real())
{ }

QString ProfileStore::profilePath(int n) const
{
    const QString relative
        = QStringLiteral("%1/%2%3%4")
              .arg(ProfileFile::folder, ProfileFile::namePrefix, QString::number(n), ProfileFile::nameSuffix);
    return m_baseFolder.isEmpty() ? relative : QDir(m_baseFolder).filePath(relative);
}

int ProfileStore::chooseProfileNumber()
{
    int n = 1;
    while (m_fileSystem->isFile(profilePath(n))) {
        ++n;
        if (n == replacedNumber) {
            m_fileSystem->remove(profilePath(replacedNumber));
        }
    }
    return n;
}

QByteArray ProfileStore::encodeJournal(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines) {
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
    const QString path = profilePath(chooseProfileNumber());
    if (const auto error = m_fileSystem->writeAtomically(path, fileBytes)) {
        fail(QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2.")
                 .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), frenchReason(*error)));
    }
}

int ProfileStore::profileNumber(QStringView fileName)
{
    const QStringView prefix = ProfileFile::namePrefix;
    const QStringView suffix = ProfileFile::nameSuffix;
    if (!fileName.startsWith(prefix, Qt::CaseInsensitive)
        || !fileName.endsWith(suffix, Qt::CaseInsensitive)) {
        return 0;
    }
    const QStringView digits = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    if (digits.isEmpty() || digits.size() > 9 || digits.front() == QLatin1Char('0')
        || !std::all_of(digits.begin(), digits.end(),
            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); })) {
        return 0;
    }
    return digits.toInt();
}
