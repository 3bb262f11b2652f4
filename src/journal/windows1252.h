// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The journal's code page, Windows-1252, both ways, by its own table: the same bytes on every system.
namespace Windows1252 {

// The characters of the bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined. Every
// other byte is its own code point.
inline constexpr std::array<char16_t, 32> highCharacters = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026,
    0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D,
    0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

// The bytes as text; the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) show as
// U+FFFD.
QString decode(QByteArrayView bytes);

// The byte of a character, or nothing where the code page has none. The code points U+0081, U+008D,
// U+008F, U+0090 and U+009D are written as those undefined bytes, as the systems' codecs write them.
std::optional<char> byteOf(char16_t character);

// The text appended in Windows-1252; a character it cannot write (a surrogate pair being one) becomes '?'.
void append(QByteArray &bytes, QStringView text);

// The text in Windows-1252, or nothing if it holds a character the code page cannot write.
std::optional<QByteArray> encode(QStringView text);

} // namespace Windows1252
