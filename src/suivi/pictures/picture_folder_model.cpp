// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/picture_folder_model.h"

#include "suivi/pictures/picture_folder.h"

#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QLocale>
#include <QMimeData>

namespace {

using State = PictureFolder::State;
using Entry = PictureFolder::Entry;

// A picture dragged within the list: its folder and name, so that a drag from another window is refused.
const QString pictureMimeType = QStringLiteral("application/x-classer-picture");

} // namespace

PictureFolderModel::PictureFolderModel(const PictureFolder *folder, QObject *parent)
    : QAbstractTableModel(parent)
    , m_folder(folder)
{
    // Both replace signals map straight onto the model reset. The folder emits
    // entriesAboutToBeReplaced before its rows change, so the view drops every index while rows
    // may still mean other entries.
    connect(folder, &PictureFolder::entriesAboutToBeReplaced, this, &PictureFolderModel::beginResetModel);
    connect(folder, &PictureFolder::entriesReplaced, this, &PictureFolderModel::endResetModel);
    // A reading can change a row's size, thumbnail and state together, so an update of rows
    // first..last repaints every column of those rows.
    connect(folder, &PictureFolder::entriesUpdated, this,
        [this](int first, int last) { emit dataChanged(index(first, 0), index(last, ColumnCount - 1)); });
}

int PictureFolderModel::rowCount(const QModelIndex &parent) const
{
    // As a flat table, only the invisible root has rows; any valid parent has none.
    return parent.isValid() ? 0 : int(m_folder->entries().size());
}

int PictureFolderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PictureFolderModel::data(const QModelIndex &index, int role) const
{
    // An index past the folder's rows gets no data rather than reaching entry(), which reads the
    // list with at().
    if (!index.isValid() || index.row() >= m_folder->entries().size()) {
        return {};
    }
    const Entry &entry = m_folder->entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Turn:
            // A turn of 0 marks an entry the game steps over, so the order column stays blank
            // instead of showing 0.
            return entry.turn > 0 ? QString::number(entry.turn) : QString();
        case Name:
            return entry.name;
        case Size: {
            // Until the reading comes in, the size column shows an ellipsis rather than a blank
            // that would look like a refused picture.
            if (entry.state == State::Waiting) {
                return QStringLiteral("…");
            }
            const QLocale french(QLocale::French); // "1 600 × 1 200"
            // Empty pixels, as for an entry the game steps over or never reads, leave the column
            // blank.
            return entry.pixels.isEmpty()
                ? QString()
                : QStringLiteral("%1 × %2").arg(
                    french.toString(entry.pixels.width()), french.toString(entry.pixels.height()));
        }
        case Remark:
            return entry.remark;
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == Name) {
            // Only a shown picture with a thumbnail gets one here. Waiting and refused rows get no
            // decoration, which lets PictureRowDelegate put its mark in that place.
            if (entry.state == State::Shown && !entry.thumbnail.isNull()) {
                return entry.thumbnail;
            }
        }
        break;
    case Qt::ForegroundRole:
        // Stepped-over entries are grey and refused ones dark red; waiting and shown rows keep the
        // view's own colour.
        if (entry.state == State::SteppedOver) {
            return QColor(0x80, 0x80, 0x80);
        }
        if (entry.state == State::Refused) {
            return QColor(0xB0, 0x00, 0x00);
        }
        break;
    case Qt::ToolTipRole:
        // A refused picture's tip quotes the game's error box; any other entry shows its remark,
        // which may be empty.
        return entry.state == State::Refused ? QStringLiteral("Message du jeu : %1").arg(entry.errorText)
                                             : entry.remark;
    case Qt::TextAlignmentRole:
        // The numeric columns, order and size, are right-aligned; the name and remark are
        // left-aligned.
        return index.column() == Turn || index.column() == Size ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case StateRole:
        // The state goes out as a plain int, and PictureRowDelegate casts it back to
        // PictureFolder::State.
        return int(entry.state);
    }
    return {};
}

QVariant PictureFolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Turn:
        return QStringLiteral("Ordre");
    case Name:
        return QStringLiteral("Image");
    case Size:
        return QStringLiteral("Taille (pixels)");
    case Remark:
        return QStringLiteral("Remarque");
    }
    return {};
}

Qt::ItemFlags PictureFolderModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid()) {
        // Only the root accepts drops, and no row does. A drop therefore always lands between
        // rows, never onto one, so its row says where the picture goes.
        return flags | Qt::ItemIsDropEnabled; // dropped between rows, or under the last
    }
    // Only a picture the game deals, with a turn above 0, can be dragged; stepped-over entries
    // cannot.
    if (index.row() < m_folder->entries().size() && m_folder->entry(index.row()).turn > 0) {
        flags |= Qt::ItemIsDragEnabled;
    }
    return flags;
}

QStringList PictureFolderModel::mimeTypes() const
{
    return { pictureMimeType };
}

QMimeData *PictureFolderModel::mimeData(const QModelIndexList &indexes) const
{
    // The table selects one whole row at a time, so the first index names the dragged row. A drag
    // started on an entry that cannot be dragged carries nothing.
    if (indexes.isEmpty() || !(flags(indexes.first()) & Qt::ItemIsDragEnabled)) {
        return nullptr;
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The folder is written ahead of the name so that draggedName can refuse a drag carrying
    // another folder's picture.
    stream << m_folder->folder() << m_folder->entry(indexes.first().row()).name;
    auto *data = new QMimeData;
    data->setData(pictureMimeType, bytes);
    return data;
}

QString PictureFolderModel::draggedName(const QMimeData *data) const
{
    if (!data || !data->hasFormat(pictureMimeType)) {
        return {};
    }
    QDataStream stream(data->data(pictureMimeType));
    QString folder, name;
    stream >> folder >> name;
    // A stream that could not be read back, or a folder other than the one listed now, yields an
    // empty name.
    return stream.status() == QDataStream::Ok && folder == m_folder->folder() ? name : QString();
}

int PictureFolderModel::placeForDrop(const QString &name, int row) const
{
    // The loop counts only dealt rows, finding the dragged picture's 0-based place and how many
    // dealt pictures lie above the drop row. Stepped-over rows count toward neither.
    int from = -1;
    int before = 0; // the pictures dealt before the drop
    for (int i = 0; i < m_folder->entries().size(); ++i) {
        if (m_folder->entry(i).turn == 0) {
            continue;
        }
        if (m_folder->entry(i).name == name) {
            from = m_folder->entry(i).turn - 1;
        }
        if (i < row) {
            ++before;
        }
    }
    if (from < 0) {
        return -1;
    }
    // The picture leaves its old place, so if it sat above the drop one is taken off. With turns 1
    // to 5 and turn 2 (from 1) dropped before the row of turn 5, before is 4 and the place is 3,
    // giving 1, 3, 4, picture, 5. Dropping turn 4 (from 3) before turn 2's row gives before 1 and
    // place 1. Dropping a picture just above or below itself gives back its own place.
    return before > from ? before - 1 : before;
}

bool PictureFolderModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent) const
{
    Q_UNUSED(row);
    // A drop is possible only as a move, only between rows, and only with a name that rowOf finds
    // in the folder listed now. The row is left to placeForDrop.
    return action == Qt::MoveAction && !parent.isValid() && m_folder->rowOf(draggedName(data)) >= 0;
}

bool PictureFolderModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    const QString name = draggedName(data);
    // A row of -1 comes with a drop below the last row, and it is taken as after the last row.
    const int place = placeForDrop(name, row < 0 ? rowCount() : row);
    if (place < 0) {
        return false;
    }
    // True only means the move was asked for. The renaming happens later through the page and may
    // still fail.
    emit moveRequested(name, place);
    return true;
}
