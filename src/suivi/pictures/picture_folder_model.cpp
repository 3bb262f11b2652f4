// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/picture_folder_model.h"

#include "game/picture_supply.h"
#include "platform/failure.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <algorithm>

namespace {

// The game's error when the folder gives it no picture at all.
QString noPictureError(const QString &folder)
{
    PictureSupply supply(folder);
    supply.OpenListing();
    try {
        supply.LoadCurrent();
    } catch (const Failure &failure) {
        return failure.message();
    }
    return {};
}

QString steppedOverReason(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Folder:
        return QStringLiteral("ignoré : c'est un dossier");
    case EntryKind::Missing:
        return QStringLiteral("ignoré : c'est un lien qui ne mène nulle part");
    case EntryKind::Other:
        return QStringLiteral("ignoré : ce n'est pas un fichier ordinaire");
    case EntryKind::RegularFile:
        break;
    }
    return QStringLiteral("ignoré : ce n'est pas un fichier BMP");
}

// The light frame of a thumbnail not read yet, or the red cross of a picture the game refuses.
QImage placeholder(QSize box, qreal ratio, bool refused)
{
    QImage image(box * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(QPointF(0, 0), QSizeF(box)).adjusted(4.5, 4.5, -4.5, -4.5);
    if (refused) {
        painter.setPen(QPen(QColor(0xB0, 0x00, 0x00), 3));
        const qreal side = qMin(frame.width(), frame.height()) * 0.6;
        const QRectF cross(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    } else {
        painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DashLine));
        painter.drawRect(frame);
    }
    return image;
}

// A picture dragged within the list: its folder and name, so that a drag from another window is refused.
const QString pictureMimeType = QStringLiteral("application/x-classer-picture");

} // namespace

PictureFolderModel::PictureFolderModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_worker(std::make_unique<ThumbnailWorker>([this](ThumbnailWorker::Result result) {
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)]() mutable { take(std::move(result)); },
            Qt::QueuedConnection);
    }))
{
    setThumbnailSize(m_thumbnailSize, m_devicePixelRatio);
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(300);
    connect(&m_refreshTimer, &QTimer::timeout, this, &PictureFolderModel::refresh);
    // A copy in progress changes the folder, then the file many times: one listing once it settles.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_refreshTimer, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_refreshTimer, qOverload<>(&QTimer::start));
    // Watching each file costs some milliseconds a hundred files: done once the list has shown.
    m_fileWatchTimer.setSingleShot(true);
    m_fileWatchTimer.setInterval(200);
    connect(&m_fileWatchTimer, &QTimer::timeout, this, [this] { watch(true); });
    m_worker->start();
}

PictureFolderModel::~PictureFolderModel()
{
    m_worker.reset(); // before the members its results go to
}

void PictureFolderModel::setThumbnailSize(QSize size, qreal devicePixelRatio)
{
    m_thumbnailSize = size;
    m_devicePixelRatio = devicePixelRatio;
    m_waitingMark = placeholder(size, devicePixelRatio, false);
    m_refusedMark = placeholder(size, devicePixelRatio, true);
}

void PictureFolderModel::setFolder(const QString &folder)
{
    m_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    m_picture = QImage();
    m_pictureName.clear();
    m_worker->cancelBefore(m_generation + 1);
    beginResetModel();
    m_entries.clear();
    endResetModel();
    refresh();
}

QList<PictureFolderModel::Entry> PictureFolderModel::listEntries(DirectorySnapshot::Status &status) const
{
    const DirectorySnapshot snapshot = takeSnapshot(m_folder);
    status = snapshot.status;
    QHash<QString, int> turns;
    const QStringList order = PictureSupply::dealtNames(snapshot);
    for (int i = 0; i < order.size(); ++i) {
        turns.insert(order.at(i), i + 1);
    }
    QList<Entry> entries;
    entries.reserve(snapshot.entries.size());
    for (const DirectoryEntry &listed : snapshot.entries) {
        Entry entry;
        entry.name = listed.name;
        entry.kind = listed.kind;
        entry.turn = turns.value(listed.name);
        if (entry.turn > 0) {
            entry.state = State::Waiting;
        } else {
            entry.state = State::SteppedOver;
            entry.remark = steppedOverReason(listed.kind);
        }
        entries.append(std::move(entry));
    }
    return entries;
}

void PictureFolderModel::refresh()
{
    m_refreshTimer.stop();
    QList<Entry> entries = listEntries(m_status);
    m_noPictureText.clear();
    const bool anyDealt
        = std::any_of(entries.cbegin(), entries.cend(), [](const Entry &e) { return e.turn > 0; });
    if (!anyDealt) {
        m_noPictureText = noPictureError(m_folder);
    }

    // What was read of a file that has not changed since is kept, and a reading under way goes on; the
    // rest is read again. The first listing asks nothing more of the disk: the reading thread does.
    QHash<QString, const Entry *> known;
    for (const Entry &entry : std::as_const(m_entries)) {
        known.insert(entry.name, &entry);
    }
    ++m_generation;
    const QDir dir(m_folder);
    std::vector<ThumbnailWorker::Job> jobs;
    for (Entry &entry : entries) {
        if (entry.turn == 0) {
            continue;
        }
        const Entry *before = known.value(entry.name);
        if (before && before->kind != entry.kind) {
            before = nullptr;
        }
        if (before && before->state == State::Waiting) {
            entry.job = before->job;
            continue;
        }
        if (before) {
            const QFileInfo now(dir.filePath(entry.name));
            const qint64 size = now.isFile() ? now.size() : 0;
            const qint64 modified = now.exists() ? now.lastModified().toMSecsSinceEpoch() : 0;
            if (size == before->size && modified == before->modified) {
                const int turn = entry.turn;
                entry = *before;
                entry.turn = turn;
                continue;
            }
        }
        entry.job = m_generation;
        jobs.push_back(jobFor(entry, false));
    }
    bool sameRows = entries.size() == m_entries.size();
    for (qsizetype i = 0; sameRows && i < entries.size(); ++i) {
        sameRows = entries.at(i).name == m_entries.at(i).name && entries.at(i).turn == m_entries.at(i).turn;
    }
    if (sameRows) {
        m_entries = std::move(entries);
        if (!m_entries.isEmpty()) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        }
    } else {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }
    m_worker->post(std::move(jobs));
    watch(false);
    m_fileWatchTimer.start();
    emit listed();
}

void PictureFolderModel::watch(bool files)
{
    QStringList wanted;
    if (m_status == DirectorySnapshot::Status::Listed) {
        wanted << m_folder;
        const QDir dir(m_folder);
        const QStringList watchedFiles = m_watcher.files();
        const QSet<QString> watching(watchedFiles.begin(), watchedFiles.end());
        for (const Entry &entry : std::as_const(m_entries)) {
            const QString path = dir.filePath(entry.name);
            if (entry.kind == EntryKind::RegularFile && (files || watching.contains(path))) {
                wanted << path; // a file written in place changes no folder
            }
        }
    } else if (const QString parent = QFileInfo(m_folder).absolutePath(); QFileInfo(parent).isDir()) {
        wanted << parent; // to see the folder made again
    }
    QStringList watched = m_watcher.files() + m_watcher.directories();
    QStringList unwanted;
    const QSet<QString> wantedSet(wanted.begin(), wanted.end());
    for (const QString &path : std::as_const(watched)) {
        if (!wantedSet.contains(path)) {
            unwanted << path;
        }
    }
    if (!unwanted.isEmpty()) {
        m_watcher.removePaths(unwanted);
    }
    const QSet<QString> watchedSet(watched.begin(), watched.end());
    QStringList added;
    for (const QString &path : std::as_const(wanted)) {
        if (!watchedSet.contains(path)) {
            added << path;
        }
    }
    if (!added.isEmpty()) {
        m_watcher.addPaths(added);
    }
}

ThumbnailWorker::Job PictureFolderModel::jobFor(const Entry &entry, bool keepPicture) const
{
    ThumbnailWorker::Job job;
    job.generation = entry.job;
    job.name = entry.name;
    job.path = QDir(m_folder).filePath(entry.name);
    job.thumbnail = m_thumbnailSize * m_devicePixelRatio;
    job.devicePixelRatio = m_devicePixelRatio;
    job.keepPicture = keepPicture;
    job.pictureBox = m_previewBox;
    return job;
}

void PictureFolderModel::take(ThumbnailWorker::Result result)
{
    const ThumbnailWorker::Job &job = result.job;
    const int row = rowOf(job.name);
    if (row < 0 || m_entries.at(row).job != job.generation) {
        return; // the file went, or changed and is read again
    }
    Entry &entry = m_entries[row];
    entry.size = result.size;
    entry.modified = result.modified;
    entry.pixels = result.pixels;
    entry.thumbnail = result.thumbnail;
    if (!result.refusal) {
        entry.state = State::Shown;
        entry.remark.clear();
        entry.errorText.clear();
    } else {
        entry.state = State::Refused;
        entry.remark = QStringLiteral("refusé : ") + bitmapRefusalReason(*result.refusal);
        // Worded as the game's error box words it: the game names the file from its working folder.
        entry.errorText = bitmapMessage(QStringLiteral("images/") + job.name, *result.refusal);
        entry.thumbnail = QImage();
    }
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit entryRead(row);
    if (job.keepPicture) {
        m_pictureName = job.name;
        m_pictureSize = result.size;
        m_pictureModified = result.modified;
        m_picture = result.picture;
        emit pictureReady(job.name, m_picture);
    }
}

void PictureFolderModel::requestPicture(int row)
{
    if (row < 0 || row >= m_entries.size() || m_entries.at(row).turn == 0) {
        return;
    }
    const Entry &entry = m_entries.at(row);
    if (entry.state != State::Waiting && entry.name == m_pictureName && entry.size == m_pictureSize
        && entry.modified == m_pictureModified) {
        emit pictureReady(entry.name, m_picture);
        return;
    }
    m_worker->postUrgent(jobFor(entry, true));
}

int PictureFolderModel::rowOf(const QString &name) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).name == name) {
            return row;
        }
    }
    return -1;
}

PictureFolderModel::Counts PictureFolderModel::counts() const
{
    Counts counts;
    for (const Entry &entry : m_entries) {
        switch (entry.state) {
        case State::Waiting:
            ++counts.waiting;
            break;
        case State::Shown:
            ++counts.shown;
            break;
        case State::Refused:
            ++counts.refused;
            break;
        case State::SteppedOver:
            ++counts.steppedOver;
            continue;
        }
        ++counts.dealt;
    }
    return counts;
}

int PictureFolderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int PictureFolderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PictureFolderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Turn:
            return entry.turn > 0 ? QString::number(entry.turn) : QString();
        case Name:
            return entry.name;
        case Size:
            if (entry.state == State::Waiting) {
                return QStringLiteral("…");
            }
            return entry.pixels.isEmpty()
                ? QString()
                : QStringLiteral("%1 × %2").arg(entry.pixels.width()).arg(entry.pixels.height());
        case Remark:
            return entry.remark;
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == Name) {
            if (entry.state == State::Shown && !entry.thumbnail.isNull()) {
                return entry.thumbnail;
            }
            if (entry.state != State::SteppedOver) {
                return entry.state == State::Refused ? m_refusedMark : m_waitingMark;
            }
        }
        break;
    case Qt::ForegroundRole:
        if (entry.state == State::SteppedOver) {
            return QColor(0x80, 0x80, 0x80);
        }
        if (entry.state == State::Refused) {
            return QColor(0xB0, 0x00, 0x00);
        }
        break;
    case Qt::ToolTipRole:
        return entry.state == State::Refused ? QStringLiteral("Message du jeu : %1").arg(entry.errorText)
                                             : entry.remark;
    case Qt::TextAlignmentRole:
        return index.column() == Turn || index.column() == Size ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case StateRole:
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
        return flags | Qt::ItemIsDropEnabled; // dropped between rows, or under the last
    }
    if (index.row() < m_entries.size() && m_entries.at(index.row()).turn > 0) {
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
    if (indexes.isEmpty() || !(flags(indexes.first()) & Qt::ItemIsDragEnabled)) {
        return nullptr;
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << m_folder << m_entries.at(indexes.first().row()).name;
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
    return stream.status() == QDataStream::Ok && folder == m_folder ? name : QString();
}

int PictureFolderModel::placeForDrop(const QString &name, int row) const
{
    int from = -1;
    int before = 0; // the pictures dealt before the drop
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).turn == 0) {
            continue;
        }
        if (m_entries.at(i).name == name) {
            from = m_entries.at(i).turn - 1;
        }
        if (i < row) {
            ++before;
        }
    }
    if (from < 0) {
        return -1;
    }
    return before > from ? before - 1 : before;
}

bool PictureFolderModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent) const
{
    Q_UNUSED(row);
    return action == Qt::MoveAction && !parent.isValid() && rowOf(draggedName(data)) >= 0;
}

bool PictureFolderModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    const QString name = draggedName(data);
    const int place = placeForDrop(name, row < 0 ? rowCount() : row);
    if (place < 0) {
        return false;
    }
    emit moveRequested(name, place);
    return true;
}
