// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/file_encoding.h"

#include "journal/journal_format.h"
#include "platform/failure.h"

#include <QStringEncoder>
#include <cstring>

namespace {

constexpr qsizetype lineEndSize = sizeof ProfileFile::lineEnd - 1;

// ASCII and U+00A0 to U+00FF are their own byte in Windows-1252.
bool isOwnByte(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

// One character (or surrogate pair) through the system's Windows-1252 encoder; the encoder marks a character
// it cannot write with 0x1A, and a question mark reads better in a text file.
QByteArray encodeOne(QStringView character)
{
    QStringEncoder encoder(ProfileFile::encoding);
    if (!encoder.isValid()) {
        fail(QStringLiteral("Le codage Windows-1252 n'est pas disponible sur ce système."));
    }
    const QByteArray one = encoder.encode(character);
    return encoder.hasError() ? QByteArray("?") : one;
}

void appendSlowly(QByteArray &bytes, QStringView text)
{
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
}

} // namespace

namespace ProfileFileEncoding {

void appendLine(QByteArray &bytes, QStringView line)
{
    // Nearly every line holds only characters that are their own byte: they are copied straight in, in one
    // pass that also notes any other character, as making an encoder for every line is slow.
    const qsizetype start = bytes.size();
    bytes.resize(start + line.size() + lineEndSize); // grows the capacity geometrically
    char *out = bytes.data() + start;
    char16_t others = 0;
    for (const QChar character : line) {
        const char16_t c = character.unicode();
        others |= char16_t((c >> 8) | (c >= 0x80 && c < 0xA0)); // no branch in the loop
        *out++ = char(c);
    }
    if (others != 0) {
        bytes.truncate(start);
        appendSlowly(bytes, line);
        bytes += ProfileFile::lineEnd;
        return;
    }
    std::memcpy(out, ProfileFile::lineEnd, lineEndSize);
}

} // namespace ProfileFileEncoding
