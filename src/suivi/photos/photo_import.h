// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/photos/picture_file.h"
#include "suivi/photos/square_picture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

// Where and how photos become pictures.
struct ImportSettings
{
    QString folder; // the picture folder
    Framing framing = Framing::Crop;
    int largestSide = 0; // see largestCopy
    // In a folder whose pictures are all numbered, the place of the first new picture, which is numbered
    // for it so that the new pictures come last; 0: the pictures are named after the photos.
    int firstPlace = 0;
};

// What became of one photo.
struct PhotoOutcome
{
    QString photo; // the path given
    QString picture; // the name written in the folder; empty if none
    QString reason; // why none, in French; empty when written or cancelled
    bool cancelled = false;
};

// What a batch did, in the order the photos were given.
struct ImportReport
{
    QStringList added; // the names written in the folder
    QList<PhotoOutcome> failed; // the photos that could not be read or written, with why
    int total = 0;
    bool cancelled = false;
    int firstPlace = 0; // as in ImportSettings: the added pictures numbered from this place on
    QString madeFolder; // the picture folder, when the batch had to make it
};

// What a batch's thread and the window's share: the cancel and the report. Once cancel() has returned, no
// picture is committed any more, and the report holds every picture committed before it.
class ImportGate
{
public:
    explicit ImportGate(int total);
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // Runs `commit` unless cancelled, cancel() waiting meanwhile, and notes `name` if it succeeded. False
    // once cancelled, without running it.
    bool commitUnlessCancelled(const QString &name, const std::function<bool()> &commit);
    void noteFailure(const PhotoOutcome &outcome);
    void noteSettings(const ImportSettings &settings, bool madeFolder);
    // The pictures committed so far: the next one takes the place after theirs.
    int addedCount() const;
    ImportReport report() const;

private:
    mutable std::mutex m_mutex;
    std::atomic_bool m_cancelled = false;
    ImportReport m_report;
};

inline const QString cannotWriteReason = QStringLiteral("impossible d'écrire dans le dossier des images");

struct PhotoBuffers;

// A photo made into a picture, still to be named; or why not.
struct ConvertedPhoto
{
    QString photo; // the path given
    QByteArray picture; // the square BMP, encoded; empty if none
    UnnamedPicture file; // the same bytes already in the folder, where the system allows it
    QString reason; // why none, in French; empty when converted or cancelled
    bool cancelled = false;
};

// The first half of importPhoto, which names nothing: read, made square, encoded in memory and, where it
// can be, written into the folder without a name. Photos of a batch convert side by side; their pictures
// are named one after another, in the photos' order.
ConvertedPhoto convertPhoto(const QString &photoPath, const ImportSettings &settings,
    const std::function<bool()> &cancelled = {}, PhotoBuffers *buffers = nullptr);
// The second half: the picture named in the folder after the photo, never over another entry, whole or
// not at all. `gate`, when given, commits it and numbers it after those it committed before.
PhotoOutcome writePicture(ConvertedPhoto converted, const ImportSettings &settings,
    const std::function<bool()> &cancelled = {}, ImportGate *gate = nullptr);

// Makes the photo a square 24-bit BMP in the folder, named after it and never over another entry, written
// whole or not at all. `cancelled` is asked between the steps; once it says so, nothing is written.
// `buffers`, when given, is memory kept from one photo to the next; `gate`, when given, commits the picture.
PhotoOutcome importPhoto(const QString &photoPath, const ImportSettings &settings,
    const std::function<bool()> &cancelled = {}, PhotoBuffers *buffers = nullptr, ImportGate *gate = nullptr);
