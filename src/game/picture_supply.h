// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bitmap/bitmap_file.h"
#include "platform/directory_listing.h"

#include <QString>
#include <QStringList>

// The pictures of the games, taken in turn from one folder. Each opening takes a snapshot of the folder's
// bitmap files (extension "bmp" in any letter case, regular files after following links), in listing order
// (see listsBefore); folders, pipes, devices, broken or looping links and other files are left out.
// A deal calls LoadCurrent, then, only if it succeeded, Advance and SkipNonBitmap.
class PictureSupply
{
public:
    // The game's own folder, in its working directory, which the launcher fills and the adult's program
    // shows.
    static constexpr QStringView folderName = u"images";
    // `folder` is relative to the working directory, and named so in messages.
    explicit PictureSupply(QString folder = folderName.toString());

    // Takes the snapshot now; the cursor goes to its first picture.
    void OpenListing();

    // Reads the picture under the cursor, from disk every time. On success the cursor stays.
    // Throws Failure (French text) in two ways, leaving the cursor as follows:
    // - no picture at all (the folder is missing, not a folder, unreadable, or holds no bitmap file): the
    //   message names the folder; the snapshot stays empty, and the next LoadCurrent takes a fresh one first,
    //   so a picture added in the meantime is found;
    // - the current picture cannot be shown (gone or no longer a regular file since the snapshot, not
    //   readable, empty, not a BMP inside, a header that is invalid or promises more data than the file
    //   holds, colour numbers past its palette, run-length codes for more pixels than Qt's reader allows):
    //   the message names the file and says why, and the cursor has moved past it as Advance then
    //   SkipNonBitmap would, so the next LoadCurrent tries the next picture (or, past the
    //   last, the first of a fresh snapshot).
    // `prepare` is called once the file's header has passed its checks and says the size to decode at
    // (see loadBitmap).
    BitmapPicture LoadCurrent(const PrepareDecoding &prepare = {});

    // Moves to the next picture of the snapshot; past the last one, takes a fresh snapshot, so pictures
    // added meanwhile show up at the wrap.
    void Advance();

    // Steps over, as Advance does, pictures of the snapshot that are no longer bitmap files; stays put
    // when none of them is.
    void SkipNonBitmap();

    // The pictures of a snapshot of the folder, in the order the deals take them from the first.
    static QStringList dealtNames(const DirectorySnapshot &snapshot);

    // The name of the entry under the cursor ("a.bmp"), or empty when the snapshot holds none.
    QString currentName() const;

private:
    QString currentPath() const;
    [[noreturn]] void failNoPicture() const;

    QString m_folder;
    DirectorySnapshot::Status m_status = DirectorySnapshot::Status::Missing;
    QStringList m_names; // the bitmap files of the snapshot, in listing order
    qsizetype m_current = 0;
};
