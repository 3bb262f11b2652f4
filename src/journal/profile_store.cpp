// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/profile_store.h"

#include "platform/failure.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

namespace {

constexpr int replacedNumber = 100;

QByteArray encodeWindows1252(QStringView text)
{
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid()) {
        fail(QStringLiteral("Le codage Windows-1252 n'est pas disponible sur ce système."));
    }
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) {
        return bytes;
    }
    // The encoder marks a character it cannot write with 0x1A; a question mark reads better in a text file.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single("windows-1252");
        const QByteArray one = single.encode(text.mid(i, length));
        bytes += single.hasError() ? QByteArray("?") : one;
        i += length;
    }
    return bytes;
}

} // namespace

ProfileStore::ProfileStore(QString baseFolder, std::shared_ptr<FileSystem> fileSystem)
    : m_baseFolder(std::move(baseFolder))
    , m_fileSystem(fileSystem ? std::move(fileSystem) : FileSystem::real())
{ }

QString ProfileStore::profilePath(int n) const
{
    const QString relative = QStringLiteral("personnalisation/profil/kolVUS-profil-%1.txt").arg(n);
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
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encodeWindows1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

void ProfileStore::save(const QStringList &lines)
{
    const QByteArray bytes = encodeJournal(lines);
    const QString path = profilePath(chooseProfileNumber());
    if (const auto error = m_fileSystem->writeAtomically(path, bytes)) {
        fail(QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2.")
                 .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), frenchReason(*error)));
    }
}
