// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

class PictureFolder;

// The picture folder's entries as a table, one row each in listing order. A picture the game deals is
// dragged within the list to another place in the game's order; the model only asks for the move
// (moveRequested), and the page has the folder rename the pictures.
class PictureFolderModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Turn, Name, Size, Remark, ColumnCount };
    enum Role { StateRole = Qt::UserRole + 1 };

    explicit PictureFolderModel(const PictureFolder *folder, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;
    // The place in the game's order (0 = first) the picture `name` takes when dropped before `row`
    // (rowCount(): after the last row); -1 if it is not dealt.
    int placeForDrop(const QString &name, int row) const;

signals:
    // A picture dropped in the list: it should go to `place` in the game's order (0 = first).
    void moveRequested(const QString &name, int place);

private:
    // The dealt picture a drag of this list carries, or empty.
    QString draggedName(const QMimeData *data) const;

    const PictureFolder *m_folder;
};
