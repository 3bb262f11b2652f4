// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/picture_supply.h"

#include "bitmap/bitmap_file.h"
#include "platform/failure.h"

#include <QDir>
#include <QFileInfo>

PictureSupply::PictureSupply(QString folder)
    : m_folder(std::move(folder))
{ }

void PictureSupply::OpenListing()
{
    // The status is kept so that failNoPicture can say why the list came out empty.
    const DirectorySnapshot snapshot = takeSnapshot(m_folder);
    m_status = snapshot.status;
    m_names = dealtNames(snapshot);
    // The cursor restarts at the first name even when the folder did not change.
    m_current = 0;
}

QStringList PictureSupply::dealtNames(const DirectorySnapshot &snapshot)
{
    QStringList names;
    for (const DirectoryEntry &entry : snapshot.entries) {
        // Only regular files with a bitmap extension are kept, in snapshot order.
        if (entry.kind == EntryKind::RegularFile && hasBitmapExtension(entry.name)) {
            names.append(entry.name);
        }
    }
    return names;
}

BitmapPicture PictureSupply::LoadCurrent(const PrepareDecoding &prepare)
{
    if (m_names.isEmpty()) {
        OpenListing(); // the adult may have added pictures since the last try
        if (m_names.isEmpty()) {
            // This never returns. m_names stays empty, so the next call lists the folder again.
            failNoPicture();
        }
    }
    const QString path = currentPath();
    try {
        // On success the cursor stays put; the caller advances only after the deal has the
        // picture.
        return loadBitmap(path, prepare);
    } catch (const BitmapRefusal &refusal) {
        // Move past the broken file, or every later deal would fail on it again.
        Advance();
        SkipNonBitmap();
        // The path was taken before the cursor moved, so the message names the broken file, not
        // the next one.
        fail(bitmapMessage(path, refusal));
    }
}

void PictureSupply::Advance()
{
    ++m_current;
    // Stepping past the end reopens the listing, which also sets the cursor to 0. With three
    // names, the cursor goes from 2 to 3, then a fresh snapshot starts at 0.
    if (m_current >= m_names.size()) {
        OpenListing();
    }
}

void PictureSupply::SkipNonBitmap()
{
    // One round at most: Advance may take a fresh snapshot, whose entries were checked just now.
    for (qsizetype steps = m_names.size(); steps > 0 && !m_names.isEmpty() && !isBitmapFile(currentPath());
         --steps) {
        // The step count is fixed before the loop: with three names and none still a bitmap, there
        // are three Advances and then the loop stops.
        Advance();
    }
}

QString PictureSupply::currentName() const
{
    // An empty snapshot, or a cursor past its end, gives an empty name rather than an out-of-range
    // access.
    return m_current < m_names.size() ? m_names.at(m_current) : QString();
}

QString PictureSupply::currentPath() const
{
    return QDir(m_folder).filePath(currentName());
}

void PictureSupply::failNoPicture() const
{
    const QString folder = QDir::toNativeSeparators(m_folder);
    // The absolute form is resolved against the working directory, so the message shows the folder
    // both as named and in full.
    const QString absolute = QDir::toNativeSeparators(QFileInfo(m_folder).absoluteFilePath());
    QString why;
    switch (m_status) {
    case DirectorySnapshot::Status::Missing:
        why = QStringLiteral("le dossier « %1 » est introuvable (%2)");
        break;
    case DirectorySnapshot::Status::NotAFolder:
        why = QStringLiteral("« %1 » n'est pas un dossier (%2)");
        break;
    case DirectorySnapshot::Status::Unreadable:
        why = QStringLiteral("le dossier « %1 » ne peut pas être lu (%2)");
        break;
    case DirectorySnapshot::Status::Listed:
        why = QStringLiteral("le dossier « %1 » (%2) ne contient aucun fichier BMP");
        break;
    }
    // Each pattern takes %1 as the folder as named and %2 as its absolute path, filled in before
    // the sentence is built.
    fail(QStringLiteral("Aucune image à afficher : %1.").arg(why.arg(folder, absolute)));
}
