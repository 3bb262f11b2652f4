// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/picture_folder.h"

#include "bitmap/bitmap_refusal.h"
#include "game/picture_supply.h"
#include "platform/failure.h"
#include "suivi/photos/picture_order.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The game's error when the folder gives it no picture at all.
QString noPictureError(const QString &folder)
{
    // The game's own supply is run on the folder: the Failure its loading throws is the text to
    // show, and success gives an empty string.
    PictureSupply supply(folder);
    supply.OpenListing();
    try {
        supply.LoadCurrent();
    } catch (const Failure &failure) {
        return failure.message();
    }
    return {};
}

// A regular file that is not dealt gets the not-a-BMP reason; every other kind names its own.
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

} // namespace

PictureFolder::PictureFolder(QObject *parent)
    : QObject(parent)
    , m_worker(std::make_unique<ThumbnailWorker>([this] {
        // The worker's callback may run on another thread: it only queues a call on this object's
        // thread, which starts the batch timer unless it is running, so results that arrive close
        // together are taken in one pass.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_batch.isActive()) {
                    m_batch.start();
                }
            },
            Qt::QueuedConnection);
    }))
{
    // A frame's time: what the pool reads meanwhile comes in with the first reading, in one paint.
    m_batch.setInterval(16);
    m_batch.setSingleShot(true);
    connect(&m_batch, &QTimer::timeout, this, &PictureFolder::takeResults);
    connect(&m_watch, &FolderWatch::changed, this, &PictureFolder::refresh);
}

PictureFolder::~PictureFolder()
{
    m_worker.reset(); // before the members its results go to
}

void PictureFolder::setThumbnailSize(QSize size, qreal devicePixelRatio)
{
    m_thumbnailSize = size;
    m_devicePixelRatio = devicePixelRatio;
}

void PictureFolder::setFolder(const QString &folder)
{
    // Absolute and cleaned, so a path given in different forms names one folder and builds the
    // same file paths.
    m_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    m_picture = QImage();
    m_pictureName.clear();
    m_readFrom = 0;
    // m_generation + 1 is the generation the refresh below will give its readings.
    m_worker->cancelBefore(m_generation + 1);
    emit entriesAboutToBeReplaced();
    // With the entries cleared, refresh finds nothing known and reads every dealt picture of the
    // new folder afresh.
    m_entries.clear();
    emit entriesReplaced();
    refresh();
}

QList<PictureFolder::Entry> PictureFolder::listEntries(DirectorySnapshot::Status &status) const
{
    const DirectorySnapshot snapshot = takeSnapshot(m_folder);
    status = snapshot.status;
    QHash<QString, int> turns;
    // A turn is the 1-based place in the game's dealing order; names not dealt get 0, the value()
    // default.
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

void PictureFolder::refresh()
{
    m_watch.stopWaiting();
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
        // Previous entry of the same name, if any, whose reading may be reused.
        const Entry *before = known.value(entry.name);
        // An entry whose kind changed, such as a file replaced by a folder, is handled as new.
        if (before && before->kind != entry.kind) {
            before = nullptr;
        }
        // A reading under way keeps its generation, so its result is still accepted when it
        // arrives.
        if (before && before->state == State::Waiting) {
            entry.readingGeneration = before->readingGeneration;
            continue;
        }
        if (before) {
            const QFileInfo now(dir.filePath(entry.name));
            const qint64 size = now.isFile() ? now.size() : 0;
            const qint64 modified = now.exists() ? now.lastModified().toMSecsSinceEpoch() : 0;
            // Same size and time: the old entry, thumbnail and state included, is kept whole, and
            // only its new turn is set, as a rename elsewhere can change the order.
            if (size == before->size && modified == before->modified) {
                const int turn = entry.turn;
                entry = *before;
                entry.turn = turn;
                continue;
            }
        }
        // Anything new or changed gets this generation, so take() drops any older result for the
        // same name.
        entry.readingGeneration = m_generation;
        jobs.push_back(jobFor(entry, false));
    }
    // Same names in the same rows with the same turns: views update the rows in place; otherwise
    // they hear every row is replaced.
    bool sameRows = entries.size() == m_entries.size();
    for (qsizetype i = 0; sameRows && i < entries.size(); ++i) {
        sameRows = entries.at(i).name == m_entries.at(i).name && entries.at(i).turn == m_entries.at(i).turn;
    }
    if (sameRows) {
        m_entries = std::move(entries);
        if (!m_entries.isEmpty()) {
            emit entriesUpdated(0, int(m_entries.size()) - 1);
        }
    } else {
        emit entriesAboutToBeReplaced();
        m_entries = std::move(entries);
        emit entriesReplaced();
    }
    m_worker->post(std::move(jobs));
    // Ranked after posting, so the new jobs too are read from the row in view onward.
    rankReadings();
    QStringList files;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.kind == EntryKind::RegularFile) {
            files << entry.name;
        }
    }
    // Only regular files are followed, and the folder itself only while it is listed.
    m_watch.follow(m_folder, m_status == DirectorySnapshot::Status::Listed, files);
    emit listed();
}

ThumbnailWorker::Job PictureFolder::jobFor(const Entry &entry, bool keepPicture) const
{
    ThumbnailWorker::Job job;
    job.generation = entry.readingGeneration;
    job.name = entry.name;
    job.path = QDir(m_folder).filePath(entry.name);
    // In device pixels: a 96 × 72 thumbnail at ratio 2 is asked for at 192 × 144.
    job.thumbnail = m_thumbnailSize * m_devicePixelRatio;
    job.devicePixelRatio = m_devicePixelRatio;
    job.keepPicture = keepPicture;
    job.pictureBox = m_previewBox;
    return job;
}

void PictureFolder::readFrom(int row)
{
    // Ranks are recomputed only when the row in view actually moves.
    if (row != m_readFrom) {
        m_readFrom = row;
        rankReadings();
    }
}

void PictureFolder::rankReadings()
{
    const int count = int(m_entries.size());
    // Readings are ranked from the row in view, wrapping round: with 10 rows from row 7, row 7
    // ranks 0, row 9 ranks 2 and row 0 ranks 3.
    const int from = std::clamp(m_readFrom, 0, std::max(count - 1, 0));
    QHash<QString, int> rank;
    for (int row = 0; row < count; ++row) {
        if (m_entries.at(row).state == State::Waiting) {
            rank.insert(m_entries.at(row).name, (row - from + count) % count);
        }
    }
    m_worker->reorder(rank);
}

void PictureFolder::takeResults()
{
    // first starts past the last row and last at -1, so only rows actually taken widen the updated
    // range.
    int first = int(m_entries.size());
    int last = -1;
    for (ThumbnailWorker::Result &result : m_worker->takeResults()) {
        const int row = take(std::move(result));
        if (row >= 0) {
            first = std::min(first, row);
            last = std::max(last, row);
        }
    }
    if (last >= 0) {
        emit entriesUpdated(first, last);
    }
}

int PictureFolder::take(ThumbnailWorker::Result result)
{
    const ThumbnailWorker::Job &job = result.job;
    const int row = rowOf(job.name);
    // A result counts only if its name is still listed and its generation is the entry's current
    // one.
    if (row < 0 || m_entries.at(row).readingGeneration != job.generation) {
        return -1; // the file went, or changed and is read again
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
        entry.errorText = bitmapMessage(
            PictureSupply::folderName.toString() + QLatin1Char('/') + job.name, *result.refusal);
        // A refused picture keeps no thumbnail, whatever the worker made.
        entry.thumbnail = QImage();
    }
    emit entryRead(row);
    // Only jobs posted by requestPicture keep the full picture, which replaces the one held
    // before.
    if (job.keepPicture) {
        m_pictureName = job.name;
        m_pictureSize = result.size;
        m_pictureModified = result.modified;
        m_picture = result.picture;
        emit pictureReady(job.name, m_picture);
    }
    return row;
}

void PictureFolder::requestPicture(int row)
{
    if (row < 0 || row >= m_entries.size() || m_entries.at(row).turn == 0) {
        return;
    }
    const Entry &entry = m_entries.at(row);
    // The held picture is sent again only when it is that file at the same size and time and its
    // entry awaits no new reading.
    if (entry.state != State::Waiting && entry.name == m_pictureName && entry.size == m_pictureSize
        && entry.modified == m_pictureModified) {
        emit pictureReady(entry.name, m_picture);
        return;
    }
    // Otherwise the file is read again, posted as urgent, and pictureReady follows from take().
    m_worker->postUrgent(jobFor(entry, true));
}

int PictureFolder::rowOf(const QString &name) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).name == name) {
            return row;
        }
    }
    return -1;
}

PictureFolder::Counts PictureFolder::counts() const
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
            // Stepped-over entries skip the dealt count; every other state is one the game deals.
            continue;
        }
        ++counts.dealt;
    }
    return counts;
}

QStringList PictureFolder::dealtNames() const
{
    QList<const Entry *> dealt;
    for (const Entry &entry : m_entries) {
        if (entry.turn > 0) {
            dealt << &entry;
        }
    }
    // Sorted by turn, so the names follow the game's order rather than the listing's.
    std::sort(dealt.begin(), dealt.end(), [](auto *a, auto *b) { return a->turn < b->turn; });
    QStringList names;
    for (const auto *entry : dealt) {
        names << entry->name;
    }
    return names;
}

QString PictureFolder::movePicture(const QString &name, int to)
{
    const QStringList names = dealtNames();
    const int from = names.indexOf(name);
    // A name not dealt, a place out of range or no move at all changes nothing and gives an empty
    // string.
    if (from < 0 || to < 0 || to >= names.size() || to == from) {
        return {};
    }
    const Renaming renamed = applyOrder(m_folder, movedOrder(names, from, to));
    // Listed again whether or not the renaming failed, so the page shows the names the files have
    // now.
    refresh();
    if (!renamed.error.isEmpty()) {
        fail(renamed.error);
    }
    // The moved picture's name now, at its new place in the returned order.
    return renamed.names.at(to);
}

bool PictureFolder::trash(const QString &name)
{
    if (!dealtNames().contains(name)) {
        // Only pictures the game deals can be sent to the trash from here.
        return false;
    }
    const QString error = moveToTrash(m_folder, name);
    refresh();
    if (!error.isEmpty()) {
        fail(QStringLiteral("« %1 » n'a pas été mise à la corbeille : %2.").arg(name, error));
    }
    // True once the trash was tried, even when it failed; a failure is passed to fail() with the
    // picture's name.
    return true;
}
