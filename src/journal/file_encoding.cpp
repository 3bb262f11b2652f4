// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/file_encoding.h"

#include "journal/journal_format.h"
#include "journal/windows1252.h"

#include <cstring>

namespace {

constexpr qsizetype lineEndSize = sizeof ProfileFile::lineEnd - 1;

} // namespace

namespace ProfileFileEncoding {

void appendLine(QByteArray &bytes, QStringView line)
{
    // Nearly every line holds only characters that are their own byte: they are copied straight in, in one
    // pass that also notes any other character, which the code page's table then writes.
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
        Windows1252::append(bytes, line);
        bytes += ProfileFile::lineEnd;
        return;
    }
    std::memcpy(out, ProfileFile::lineEnd, lineEndSize);
}

} // namespace ProfileFileEncoding
