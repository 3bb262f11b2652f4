// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/heif_layout.h"

#include "suivi/photos/hevc_size.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <climits>
#include <optional>

namespace {

// Big-endian fields read with their bounds checked: a short read leaves `ok` false and gives zeros.
class Reader
{
public:
    // QByteArrayView does not own the bytes, so they must outlive the Reader.
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    { }
    // Reads size bytes, most significant first: on 01 02, read(2) gives 0x0102 = 258. read(0)
    // gives 0 without moving.
    quint64 read(int size)
    {
        // A failed read jumps to the end, so every later read or take also comes back empty. ok
        // stays false from then on.
        if (size < 0 || size > 8 || m_at + size > m_bytes.size()) {
            m_ok = false;
            m_at = m_bytes.size();
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < size; ++i) {
            value = value << 8 | static_cast<unsigned char>(m_bytes[m_at++]);
        }
        return value;
    }
    QByteArrayView take(qint64 size)
    {
        // Writing the test as remaining bytes, rather than m_at + size, keeps a huge size from
        // overflowing the sum.
        if (size < 0 || size > m_bytes.size() - m_at) {
            m_ok = false;
            m_at = m_bytes.size();
            return {};
        }
        const QByteArrayView part = m_bytes.sliced(m_at, size);
        m_at += size;
        return part;
    }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at >= m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// A count of pixels as a side, at most INT_MAX.
int side(quint64 pixels)
{
    // Example: 5 000 000 000 pixels gives INT_MAX, so the QSize fields never wrap negative.
    return int(std::min<quint64>(pixels, INT_MAX));
}

struct Box
{
    QByteArrayView type;
    QByteArrayView body;
};

// The boxes laid one after another in `bytes`; nullopt if one runs past the end.
std::optional<QList<Box>> boxes(QByteArrayView bytes)
{
    // Each box is a 32-bit size, a four-letter type, then its body. Example: 00 00 00 10 'f' 't'
    // 'y' 'p' is a 16-byte box with an 8-byte body.
    QList<Box> found;
    Reader reader(bytes);
    while (!reader.atEnd()) {
        quint64 size = reader.read(4);
        const QByteArrayView type = reader.take(4);
        qint64 header = 8;
        // A size of 1 means a 64-bit size follows the type, and the header is then 16 bytes.
        if (size == 1) {
            size = reader.read(8);
            header = 16;
        } else if (size == 0) {
            size = quint64(bytes.size()); // to the end: only the last box may say so
        }
        // A size smaller than its own header, or larger than the whole view, is refused before any
        // body is taken.
        if (!reader.ok() || size < quint64(header) || size > quint64(bytes.size())) {
            return std::nullopt;
        }
        found << Box { type, reader.take(qint64(size) - header) };
        if (!reader.ok()) {
            return std::nullopt;
        }
    }
    return found;
}

QByteArrayView child(const QList<Box> &list, QByteArrayView type)
{
    // Only the first box of the given type is returned. An empty view means none was found, and a
    // Reader over it reports not ok at its first read.
    for (const Box &box : list) {
        if (box.type == type) {
            return box.body;
        }
    }
    return {};
}

struct Location
{
    // Any other method leaves itemData with an empty source, so every extent falls outside it.
    int method = 0; // 0: in the file, 1: in the item data box
    QList<std::pair<quint64, quint64>> extents; // offset (base included), length
};

// The item location box: where each item's data lies.
QHash<quint32, Location> locations(QByteArrayView body)
{
    QHash<quint32, Location> found;
    Reader r(body);
    // Field widths come in nibbles: sizes 0x4400 gives 4-byte offsets and lengths, no base and no
    // index. read(0) yields 0 for an absent field.
    const int version = int(r.read(1));
    r.read(3);
    const quint64 sizes = r.read(2);
    const int offsetSize = int(sizes >> 12 & 15), lengthSize = int(sizes >> 8 & 15);
    const int baseSize = int(sizes >> 4 & 15), indexSize = version >= 1 ? int(sizes & 15) : 0;
    const quint64 count = r.read(version < 2 ? 2 : 4);
    for (quint64 i = 0; i < count && r.ok(); ++i) {
        const auto id = quint32(r.read(version < 2 ? 2 : 4));
        Location location;
        if (version >= 1) {
            location.method = int(r.read(2) & 15);
        }
        r.read(2); // data reference
        const quint64 base = r.read(baseSize);
        const quint64 extents = r.read(2);
        for (quint64 e = 0; e < extents && r.ok(); ++e) {
            r.read(indexSize);
            const quint64 offset = r.read(offsetSize);
            // The base is added to each extent's offset.
            location.extents << std::pair { base + offset, r.read(lengthSize) };
        }
        found.insert(id, location);
    }
    // A single short read discards every location, not just the bad one.
    return r.ok() ? found : QHash<quint32, Location> {};
}

// An item's data, its extents joined; nullopt where one lies outside the file or the item data box.
std::optional<QByteArray> itemData(const Location &location, QByteArrayView file, QByteArrayView idat)
{
    const QByteArrayView from = location.method == 0 ? file : location.method == 1 ? idat : QByteArrayView();
    QByteArray data;
    for (const auto &[offset, length] : location.extents) {
        // Example: offset 10, length 0 in a 40-byte source gives end 40, so 30 bytes are taken.
        const quint64 end = length == 0 ? quint64(from.size()) : offset + length; // 0: to the end
        // end < offset catches offset + length wrapping around 64 bits.
        if (offset > quint64(from.size()) || end > quint64(from.size()) || end < offset
            || end - offset > 64) {
            return std::nullopt; // a grid's or an overlay's data takes a few bytes
        }
        data += from.sliced(qsizetype(offset), qsizetype(end - offset));
    }
    return data;
}

} // namespace

HeifLayout readHeifLayout(QByteArrayView file, quint32 item)
{
    // Each early return hands back whatever was filled so far. The fields not yet reached keep
    // their defaults: invalid sizes and false.
    HeifLayout layout;
    const auto top = boxes(file);
    if (!top) {
        return layout;
    }
    const QByteArrayView meta = child(*top, "meta");
    // meta is a full box: one version byte and three flag bytes come before its child boxes.
    if (meta.size() < 4) {
        return layout;
    }
    const auto inMeta = boxes(meta.sliced(4)); // after its version and flags
    if (!inMeta) {
        return layout;
    }

    Reader pitm(child(*inMeta, "pitm"));
    const int pitmVersion = int(pitm.read(1));
    pitm.read(3);
    const auto primaryItem = quint32(pitm.read(pitmVersion == 0 ? 2 : 4));
    if (!pitm.ok()) {
        return layout;
    }
    // A nonzero item, such as a thumbnail id, is described in place of the primary image. The pitm
    // box must still be readable.
    const quint32 primary = item != 0 ? item : primaryItem; // the item described from here on

    QByteArrayView type;
    Reader iinf(child(*inMeta, "iinf"));
    const int iinfVersion = int(iinf.read(1));
    iinf.read(3);
    iinf.read(iinfVersion == 0 ? 2 : 4);
    // iinf's children start after its version and flags plus a 2- or 4-byte entry count, that is
    // at byte 6 or 8.
    const auto entries
        = iinf.ok() ? boxes(child(*inMeta, "iinf").sliced(iinfVersion == 0 ? 6 : 8)) : std::nullopt;
    for (const Box &entry : entries ? *entries : QList<Box> {}) {
        Reader infe(entry.body);
        const int version = int(infe.read(1));
        infe.read(3);
        // Only infe versions 2 and up carry an item type. Others are skipped, and type stays empty
        // when the item has none.
        if (entry.type != "infe" || version < 2) {
            continue;
        }
        const auto id = quint32(infe.read(version == 2 ? 2 : 4));
        infe.read(2); // protection
        const QByteArrayView itemType = infe.take(4);
        if (infe.ok() && id == primary) {
            type = itemType;
        }
    }

    // The properties, numbered from 1, and those of each item.
    const auto iprp = boxes(child(*inMeta, "iprp"));
    const auto properties = iprp ? boxes(child(*iprp, "ipco")) : std::nullopt;
    if (!properties) {
        return layout;
    }
    QHash<quint32, QSize> sizes, coded;
    Reader ipma(iprp ? child(*iprp, "ipma") : QByteArrayView());
    const int ipmaVersion = int(ipma.read(1));
    // The low flag bit selects 15-bit property indexes instead of 7-bit ones.
    const bool wideIndex = ipma.read(3) & 1;
    const quint64 items = ipma.read(4);
    for (quint64 i = 0; i < items && ipma.ok(); ++i) {
        const auto id = quint32(ipma.read(ipmaVersion < 1 ? 2 : 4));
        const quint64 count = ipma.read(1);
        for (quint64 a = 0; a < count && ipma.ok(); ++a) {
            // The mask drops the top bit, which marks a property as essential. Index 0 means no
            // property, and one past the end of ipco is skipped.
            const quint64 index = ipma.read(wideIndex ? 2 : 1) & (wideIndex ? 0x7FFF : 0x7F);
            if (index == 0 || index > quint64(properties->size())) {
                continue;
            }
            const Box &property = properties->at(qsizetype(index - 1));
            if (property.type == "hvcC") {
                coded.insert(id, hevcCodedSize(property.body));
            }
            if (property.type != "ispe") {
                continue;
            }
            Reader ispe(property.body);
            ispe.read(4);
            const auto width = ispe.read(4), height = ispe.read(4);
            if (ispe.ok()) {
                sizes.insert(id, QSize(side(width), side(height)));
            }
        }
    }
    // value() on an id with no property gives an invalid QSize.
    layout.declared = sizes.value(primary);
    layout.coded = coded.value(primary);
    layout.grid = type == "grid";
    layout.derived = layout.grid || type == "iovl";
    if (!layout.derived) {
        return layout;
    }
    const auto where = locations(child(*inMeta, "iloc"));
    if (!where.contains(primary)) {
        return layout;
    }
    const auto data = itemData(where.value(primary), file, child(*inMeta, "idat"));
    if (!data) {
        return layout;
    }
    Reader r(*data);
    r.read(1); // version
    const bool wide = r.read(1) & 1;
    quint64 rows = 0, columns = 0;
    if (type == "grid") {
        // The grid stores rows minus one and columns minus one: a stored 1 means 2 rows.
        rows = r.read(1) + 1;
        columns = r.read(1) + 1;
    } else {
        r.read(8); // the canvas colour
    }
    // The flag's low bit selects 32-bit width and height instead of 16-bit ones.
    const auto width = r.read(wide ? 4 : 2), height = r.read(wide ? 4 : 2);
    if (!r.ok()) {
        return layout;
    }
    layout.output = QSize(side(width), side(height));
    // An overlay is not split into tiles, so what it covers is its whole output.
    if (type == "iovl") {
        layout.covered = layout.output; // its images are laid anywhere on a canvas of its colour
        return layout;
    }

    // The tiles are the grid's derived-image references, in rows; every tile has the first one's size.
    const auto references
        = boxes(child(*inMeta, "iref").size() >= 4 ? child(*inMeta, "iref").sliced(4) : QByteArrayView());
    Reader iref(child(*inMeta, "iref"));
    const bool wideIds = iref.read(1) != 0;
    for (const Box &reference : references ? *references : QList<Box> {}) {
        Reader refs(reference.body);
        const auto from = quint32(refs.read(wideIds ? 4 : 2));
        const quint64 count = refs.read(2);
        const auto first = quint32(refs.read(wideIds ? 4 : 2));
        // Only a dimg reference from the described item counts. If there are several, the last one
        // wins.
        if (reference.type == "dimg" && from == primary && count > 0 && refs.ok()) {
            const QSize tile = sizes.value(first);
            layout.tile = tile;
            layout.coded = coded.value(first);
            // Example: 3 columns of 512×512 tiles in 2 rows cover 1536×1024. The product is
            // computed in 64 bits and then capped by side.
            layout.covered = QSize(side(columns * quint64(std::max(0, tile.width()))),
                side(rows * quint64(std::max(0, tile.height()))));
        }
    }
    return layout;
}
