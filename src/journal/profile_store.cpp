// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/profile_store.h"

#include "platform/failure.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

namespace {

constexpr int replacedNumber = 100;

// ASCII and U+00A0 to U+00FF are their own byte in Windows-1252.
bool isOwnByte(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

// One character (or surrogate pair) through the system's Windows-1252 encoder; the encoder marks a character
// it cannot write with 0x1A, and a question mark reads better in a text file.
QByteArray encodeOne(QStringView character)
{
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid()) {
        fail(QStringLiteral("Le codage Windows-1252 n'est pas disponible sur ce système."));
    }
    const QByteArray one = encoder.encode(character);
    return encoder.hasError() ? QByteArray("?") : one;
}

QByteArray encodeWindows1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (isOwnByte(text.at(i).unicode())) {
            bytes += char(text.at(i).unicode());
            ++i;
            continue;
        }
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        bytes += encodeOne(text.mid(i, length));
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
    // Nearly every journal holds only characters that are their own byte: they are copied straight into one
    // buffer, in one pass that also notes any other character (an encoder made for every line made saving a
    // journal of 100,000 lines eighteen times slower than writing its bytes to disk).
    qsizetype size = 0;
    for (const QString &line : lines) {
        size += line.size() + 2;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    char16_t others = 0;
    for (const QString &line : lines) {
        for (const QChar character : line) {
            const char16_t c = character.unicode();
            others |= char16_t((c >> 8) | (c >= 0x80 && c < 0xA0)); // no branch in the loop
            *out++ = char(c);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    if (others == 0) {
        return bytes;
    }
    bytes.clear();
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
