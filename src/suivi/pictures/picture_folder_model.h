// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/directory_listing.h"
#include "suivi/pictures/thumbnail_worker.h"

#include <QAbstractTableModel>
#include <QFileSystemWatcher>
#include <QImage>
#include <QTimer>
#include <memory>

// The entries of the game's picture folder, one row each in listing order, as the game will deal them:
// the pictures numbered in the order the game's own picture supply takes them, the entries it steps over
// with why, and, as the game's own loader reads each picture beside the window, its size and thumbnail
// or the error the game would show. Follows the folder's changes while it is open.
class PictureFolderModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Turn, Name, Size, Remark, ColumnCount };
    enum class State {
        Waiting, // dealt by the game, not read yet
        Shown, // dealt and read: the learner will see it
        Refused, // dealt, but the game will show an error box in its place
        SteppedOver, // never dealt
    };
    enum Role { StateRole = Qt::UserRole + 1 };

    struct Entry
    {
        QString name;
        EntryKind kind = EntryKind::Missing;
        int turn = 0; // its place in the game's order, from 1; 0 when stepped over
        State state = State::SteppedOver;
        QString remark; // why it is stepped over or refused
        QString errorText; // the game's error box, word for word, when refused
        QSize pixels;
        QImage thumbnail;
        // As the reading found the file, to tell whether it changed since.
        qint64 size = 0;
        qint64 modified = 0; // milliseconds since the epoch
        quint64 job = 0; // the reading whose result it waits for
    };

    struct Counts
    {
        int dealt = 0; // shown, refused and waiting
        int shown = 0;
        int refused = 0;
        int waiting = 0;
        int steppedOver = 0;
    };

    explicit PictureFolderModel(QObject *parent = nullptr);
    ~PictureFolderModel() override;

    // The thumbnails' box in the view's pixels, and the screen's pixel ratio; set before setFolder.
    void setThumbnailSize(QSize size, qreal devicePixelRatio);
    QSize thumbnailSize() const { return m_thumbnailSize; }
    // The largest box the preview shows a picture in, in the view's pixels: requestPicture decodes it at
    // that size times the screen's pixel ratio. Empty: at the file's own size.
    void setPreviewBox(QSize box) { m_previewBox = box; }
    // Lists the folder now; sizes and thumbnails follow as they are read.
    void setFolder(const QString &folder);
    // While held, nothing is read: the page holds the reading until it has shown the list.
    void holdReading(bool held) { m_worker->setHeld(held); }
    // Lists the folder again, keeping what was read of the files that did not change.
    void refresh();
    // How long the model waits, after the folder last changed, before it lists it again, and after a
    // listing before it watches each file too.
    void setRefreshDelay(int milliseconds)
    {
        m_refreshTimer.setInterval(milliseconds);
        m_fileWatchTimer.setInterval(milliseconds);
    }
    // The folder and files followed now.
    QStringList watchedPaths() const { return m_watcher.directories() + m_watcher.files(); }

    QString folder() const { return m_folder; }
    DirectorySnapshot::Status folderStatus() const { return m_status; }
    // The game's own error text when it finds no picture at all, else empty.
    QString noPictureText() const { return m_noPictureText; }
    const QList<Entry> &entries() const { return m_entries; }
    const Entry &entry(int row) const { return m_entries.at(row); }
    int rowOf(const QString &name) const;
    Counts counts() const;

    // Reads the picture of a row for the preview, ahead of the thumbnails: pictureReady follows, with a
    // null picture when the game would refuse it; the row's pixels then give the file's own size.
    void requestPicture(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A picture the game deals is dragged within the list to another place in the game's order; the model
    // only asks for the move (moveRequested), the page renames.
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
    void pictureReady(const QString &name, const QImage &picture);
    // After every listing, first or again.
    void listed();
    // A row's reading came in.
    void entryRead(int row);
    // A picture dropped in the list: it should go to `place` in the game's order (0 = first).
    void moveRequested(const QString &name, int place);

private:
    // The dealt picture a drag of this list carries, or empty.
    QString draggedName(const QMimeData *data) const;
    QList<Entry> listEntries(DirectorySnapshot::Status &status) const;
    ThumbnailWorker::Job jobFor(const Entry &entry, bool keepPicture) const;
    void take(ThumbnailWorker::Result result);
    // The folder, and its files once `files` is true or they are watched already.
    void watch(bool files);

    QString m_folder;
    DirectorySnapshot::Status m_status = DirectorySnapshot::Status::Missing;
    QString m_noPictureText;
    QList<Entry> m_entries;
    QSize m_thumbnailSize { 64, 48 };
    qreal m_devicePixelRatio = 1;
    QSize m_previewBox;
    QImage m_waitingMark, m_refusedMark; // in place of a thumbnail
    quint64 m_generation = 0;
    QString m_pictureName; // the whole picture kept for the preview, and what it was read from
    qint64 m_pictureSize = 0, m_pictureModified = 0;
    QImage m_picture;
    QFileSystemWatcher m_watcher;
    QTimer m_refreshTimer;
    QTimer m_fileWatchTimer;
    std::unique_ptr<ThumbnailWorker> m_worker;
};
