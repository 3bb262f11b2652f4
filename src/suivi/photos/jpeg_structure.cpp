// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/jpeg_structure.h"

namespace {
constexpr unsigned char markerByte = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char endOfImage = 0xD9;
constexpr unsigned char startOfScan = 0xDA;

bool isRestart(unsigned char code)
{
    return code >= 0xD0 && code <= 0xD7;
}

// A start-of-frame marker: C0 to CF but for the Huffman table (C4), the arithmetic coding one (CC) and JPG.
bool isStartOfFrame(unsigned char code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}
} // namespace

bool jpegReachesEnd(QByteArrayView bytes)
{
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 4 || at(0) != markerByte || at(1) != startOfImage) {
        return false;
    }
    qsizetype i = 2;
    while (i + 1 < bytes.size()) {
        if (at(i) != markerByte) {
            return false;
        }
        const unsigned char code = at(i + 1);
        if (code == markerByte) {
            ++i; // fill bytes may pad before a marker
            continue;
        }
        if (code == endOfImage) {
            return true;
        }
        if (i + 3 >= bytes.size()) {
            return false;
        }
        // Every other marker here heads a segment whose length, its own two bytes included, follows it.
        i += 2 + ((at(i + 2) << 8) | at(i + 3));
        if (code == startOfScan) {
            // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
            for (i = bytes.indexOf(char(markerByte), i); i >= 0 && i + 1 < bytes.size();
                 i = bytes.indexOf(char(markerByte), i + 1)) {
                const unsigned char next = at(i + 1);
                if (next != 0 && !isRestart(next) && next != markerByte) {
                    break;
                }
            }
            if (i < 0) {
                return false;
            }
        }
    }
    return false;
}

QSize jpegFrameSize(QByteArrayView bytes)
{
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 4 || at(0) != markerByte || at(1) != startOfImage) {
        return {};
    }
    qsizetype i = 2;
    while (i + 3 < bytes.size() && at(i) == markerByte) {
        const unsigned char code = at(i + 1);
        if (code == markerByte) {
            ++i;
            continue;
        }
        if (code == startOfScan || code == endOfImage) {
            return {};
        }
        if (isStartOfFrame(code)) {
            // Length (2), precision (1), then the number of lines and of samples a line, big-endian.
            if (i + 8 >= bytes.size()) {
                return {};
            }
            const QSize size((at(i + 7) << 8) | at(i + 8), (at(i + 5) << 8) | at(i + 6));
            return size.isEmpty() ? QSize() : size;
        }
        i += 2 + ((at(i + 2) << 8) | at(i + 3));
    }
    return {};
}
