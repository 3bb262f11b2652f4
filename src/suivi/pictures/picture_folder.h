// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/directory_listing.h"
#include "suivi/pictures/folder_watch.h"
#include "suivi/pictures/thumbnail_worker.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <memory>

// The entries of the game's picture folder in listing order, as the game will deal them: the pictures
// numbered in the order the game's own picture supply takes them, the entries it steps over with why,
// and, as the game's own loader reads the pictures beside the window (those in view first), each one's size
// and thumbnail or the error the game would show. Follows the folder's changes while it is open, and moves or
// trashes its pictures.
class PictureFolder : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Waiting, // dealt by the game, not read yet
        Shown, // dealt and read: the learner will see it
        Refused, // dealt, but the game will show an error box in its place
        SteppedOver, // never dealt
    };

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
        quint64 readingGeneration = 0; // the listing whose reading of the file it waits for or holds
    };

    struct Counts
    {
        int dealt = 0; // shown, refused and waiting
        int shown = 0;
        int refused = 0;
        int waiting = 0;
        int steppedOver = 0;
    };

    explicit PictureFolder(QObject *parent = nullptr);
    ~PictureFolder() override;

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
    // The rows waiting to be read are read from `row` on first (the first row in view: those in view, then
    // those below them), then those above it; kept for the listings that follow.
    void readFrom(int row);
    // Lists the folder again, keeping what was read of the files that did not change.
    void refresh();
    // How long the folder waits, after it last changed, before it lists it again, and after a listing
    // before it watches each file too.
    void setRefreshDelay(int milliseconds) { m_watch.setDelay(milliseconds); }
    // The folder and files followed now.
    QStringList watchedPaths() const { return m_watch.paths(); }

    QString folder() const { return m_folder; }
    DirectorySnapshot::Status folderStatus() const { return m_status; }
    // The game's own error text when it finds no picture at all, else empty.
    QString noPictureText() const { return m_noPictureText; }
    const QList<Entry> &entries() const { return m_entries; }
    const Entry &entry(int row) const { return m_entries.at(row); }
    int rowOf(const QString &name) const;
    Counts counts() const;
    // The pictures the game deals, in its order.
    QStringList dealtNames() const;

    // Reads the picture of a row for the preview, ahead of the thumbnails: pictureReady follows, with a
    // null picture when the game would refuse it; the row's pixels then give the file's own size.
    void requestPicture(int row);

    // A dealt picture moved to `place` in the game's order (0 = first) by renaming the pictures, and the
    // folder listed again. Returns the picture's new name; empty when nothing was to move. Fails with
    // the reason when a picture could not be renamed, every picture then keeping its name.
    QString movePicture(const QString &name, int place);
    // A picture the game deals sent to the system's trash, and the folder listed again; a sub-folder or a
    // file the game steps over stays (false). Fails with the reason when it could not be sent there.
    bool trash(const QString &name);

signals:
    // The rows are about to change, and have: every row's index may mean another entry.
    void entriesAboutToBeReplaced();
    void entriesReplaced();
    // The same rows, read anew from `first` to `last`.
    void entriesUpdated(int first, int last);
    void pictureReady(const QString &name, const QImage &picture);
    // After every listing, first or again.
    void listed();
    // A row's reading came in. Readings come in batches, each followed by one entriesUpdated over them,
    // so that a folder of pictures read at once costs a few paints, not one each.
    void entryRead(int row);

private:
    QList<Entry> listEntries(DirectorySnapshot::Status &status) const;
    ThumbnailWorker::Job jobFor(const Entry &entry, bool keepPicture) const;
    void takeResults();
    // The row updated, or -1 when the result is out of date.
    int take(ThumbnailWorker::Result result);
    void rankReadings();

    QString m_folder;
    DirectorySnapshot::Status m_status = DirectorySnapshot::Status::Missing;
    QString m_noPictureText;
    QList<Entry> m_entries;
    QSize m_thumbnailSize { 64, 48 };
    qreal m_devicePixelRatio = 1;
    QSize m_previewBox;
    quint64 m_generation = 0;
    int m_readFrom = 0;
    QTimer m_batch; // gathers the readings that come in while it runs
    QString m_pictureName; // the whole picture kept for the preview, and what it was read from
    qint64 m_pictureSize = 0, m_pictureModified = 0;
    QImage m_picture;
    FolderWatch m_watch;
    std::unique_ptr<ThumbnailWorker> m_worker;
};
