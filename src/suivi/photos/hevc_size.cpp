// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/hevc_size.h"

#include <QByteArray>
#include <climits>

namespace {

constexpr int spsType = 33;

// Bits read from the front, an exhausted reader giving zeros and `ok` false.
class Bits
{
public:
    explicit Bits(QByteArrayView bytes)
        : m_bytes(bytes)
    { }
    quint32 read(int count)
    {
        quint32 value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_at >= m_bytes.size() * 8) {
                m_ok = false;
                return 0;
            }
            const int bit = static_cast<unsigned char>(m_bytes[m_at / 8]) >> (7 - m_at % 8) & 1;
            value = value << 1 | quint32(bit);
            ++m_at;
        }
        return value;
    }
    // An unsigned Exp-Golomb code; sizes past 32 bits are refused.
    quint64 readGolomb()
    {
        int zeros = 0;
        while (read(1) == 0 && m_ok) {
            if (++zeros > 31) {
                m_ok = false;
                return 0;
            }
        }
        return (quint64(1) << zeros) - 1 + read(zeros);
    }
    bool ok() const { return m_ok; }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// The payload of a NAL unit without its emulation-prevention bytes (00 00 03 becomes 00 00).
QByteArray payload(QByteArrayView nal)
{
    QByteArray out;
    int zeros = 0;
    for (const char c : nal) {
        if (zeros >= 2 && c == 3) {
            zeros = 0;
            continue;
        }
        zeros = c == 0 ? zeros + 1 : 0;
        out += c;
    }
    return out;
}

QSize spsSize(QByteArrayView nal)
{
    const QByteArray rbsp = payload(nal);
    Bits bits(rbsp);
    bits.read(16); // the NAL unit header
    bits.read(4); // video parameter set
    const int subLayers = int(bits.read(3));
    bits.read(1);
    // profile_tier_level: the general profile and level take 96 bits, then each sub-layer's flags.
    bits.read(32);
    bits.read(32);
    bits.read(32);
    bool profiles[8] = {}, levels[8] = {};
    for (int i = 0; i < subLayers; ++i) {
        profiles[i] = bits.read(1);
        levels[i] = bits.read(1);
    }
    if (subLayers > 0) {
        bits.read(2 * (8 - subLayers));
    }
    for (int i = 0; i < subLayers; ++i) {
        if (profiles[i]) {
            bits.read(32);
            bits.read(32);
            bits.read(24);
        }
        if (levels[i]) {
            bits.read(8);
        }
    }
    bits.readGolomb(); // sequence parameter set
    if (bits.readGolomb() == 3) { // chroma format
        bits.read(1);
    }
    const quint64 width = bits.readGolomb();
    const quint64 height = bits.readGolomb();
    if (!bits.ok() || width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) {
        return {};
    }
    return QSize(int(width), int(height));
}

} // namespace

QSize hevcCodedSize(QByteArrayView hvcC)
{
    // 22 bytes of profile, level and formats, then arrays of NAL units by type.
    if (hvcC.size() < 23) {
        return {};
    }
    const auto at = [&hvcC](qsizetype i) { return static_cast<unsigned char>(hvcC[i]); };
    qsizetype i = 23;
    for (int array = 0, arrays = at(22); array < arrays && i + 3 <= hvcC.size(); ++array) {
        const int type = at(i) & 0x3F;
        const int count = at(i + 1) << 8 | at(i + 2);
        i += 3;
        for (int n = 0; n < count && i + 2 <= hvcC.size(); ++n) {
            const qsizetype length = at(i) << 8 | at(i + 1);
            i += 2;
            if (i + length > hvcC.size()) {
                return {};
            }
            if (type == spsType) {
                return spsSize(hvcC.sliced(i, length));
            }
            i += length;
        }
    }
    return {};
}
