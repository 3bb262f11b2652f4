// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A picture's bytes already in its folder and on the disk, in a file that has no name yet: written and
// flushed beside the other photos of a batch, it is given its name in the photos' order, appearing whole at
// once; dropped, it leaves nothing behind, not even after a crash. Linux only (O_TMPFILE); elsewhere, or
// where the folder's file system has no such files, it is never open and the picture is written by name.
class UnnamedPicture
{
public:
    UnnamedPicture() = default;
    // Writes and flushes `bytes`; not open if anything failed, the error then left to the write by name.
    UnnamedPicture(const QString &folder, const QByteArray &bytes);
    UnnamedPicture(UnnamedPicture &&other) noexcept;
    UnnamedPicture &operator=(UnnamedPicture &&other) noexcept;
    UnnamedPicture(const UnnamedPicture &) = delete;
    UnnamedPicture &operator=(const UnnamedPicture &) = delete;
    ~UnnamedPicture();

    bool isOpen() const { return m_fd >= 0; }
    // Gives the file the name `path`, never over an entry bearing it (false with errno EEXIST then).
    // Sets errno on failure.
    bool link(const QString &path);

private:
    int m_fd = -1;
};
