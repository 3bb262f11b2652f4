// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/windows1252.h"

namespace Windows1252 {

QString decode(QByteArrayView bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the string is allocated at its final length and
    // filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *to = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char16_t unit = byte;
        // Only 0x80 to 0x9F go through the table; any other byte is its own code point, so 0xE9
        // gives U+00E9.
        if (byte >= 0x80 && byte < 0xA0) {
            unit = highCharacters[byte - 0x80];
            if (unit == 0) {
                unit = 0xFFFD;
            }
        }
        *to++ = QChar(unit);
    }
    return text;
}

std::optional<char> byteOf(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return char(character);
    }
    for (std::size_t i = 0; i < highCharacters.size(); ++i) {
        // A character such as U+20AC matches entry 0 and gives 0x80; U+0081 matches the zero entry
        // at index 1 and gives the byte 0x81.
        if (highCharacters[i] == character || (highCharacters[i] == 0 && character == 0x80 + i)) {
            return char(0x80 + i);
        }
    }
    return std::nullopt;
}

void append(QByteArray &bytes, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        bytes += byteOf(character.unicode()).value_or('?');
        // A surrogate pair yields a single '?', since its low half is skipped.
        if (character.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        }
    }
}

std::optional<QByteArray> encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar character : text) {
        const std::optional<char> byte = byteOf(character.unicode());
        // The whole encoding fails at the first character that has no byte, a surrogate included.
        if (!byte) {
            return std::nullopt;
        }
        bytes += *byte;
    }
    return bytes;
}

} // namespace Windows1252
