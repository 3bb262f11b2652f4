// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/picture_file.h"

#include <QFile>
#include <cerrno>
#include <utility>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

UnnamedPicture::UnnamedPicture(
    [[maybe_unused]] const QString &folder, [[maybe_unused]] const QByteArray &bytes)
{
#ifdef Q_OS_LINUX
    const int saved = errno;
    m_fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        errno = saved;
        return;
    }
    // One checked write: a short one (a full disk) drops the file rather than leave a cut picture.
    ssize_t written = -1;
    do {
        written = ::write(m_fd, bytes.constData(), size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    if (written != bytes.size() || ::fdatasync(m_fd) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    errno = saved;
#endif
}

UnnamedPicture::UnnamedPicture(UnnamedPicture &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{ }

UnnamedPicture &UnnamedPicture::operator=(UnnamedPicture &&other) noexcept
{
    std::swap(m_fd, other.m_fd);
    return *this;
}

UnnamedPicture::~UnnamedPicture()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        ::close(m_fd);
    }
#endif
}

bool UnnamedPicture::link([[maybe_unused]] const QString &path)
{
#ifdef Q_OS_LINUX
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    // linkat never replaces an entry: another program's file made under this name meanwhile stays.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_FOLLOW)
        != 0) {
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    return true;
#else
    errno = ENOSYS;
    return false;
#endif
}
