// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_system.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

// The numbered profile files "personnalisation/profil/kolVUS-profil-<n>.txt" that keep the journals of past
// runs, shared by both editions.
class ProfileStore
{
public:
    // Paths are relative to the working directory, or to baseFolder when one is given (tests).
    explicit ProfileStore(QString baseFolder = QString(), std::shared_ptr<FileSystem> fileSystem = nullptr);

    QString profilePath(int n) const;

    // The number n of a file name "kolVUS-profil-<n>.txt" (any letter case, as a copied folder may have
    // it), or 0 for any other name.
    static int profileNumber(QStringView fileName);

    // The number the next save takes, as the folder stands: the first n from 1 whose name no entry bears
    // (a file, a folder, a pipe, a link, broken or not); once 1 to 99 are taken, 100 if it is a plain file,
    // which the save replaces, else the first free number after it.
    int chooseProfileNumber() const;

    // Each line followed by CR LF (the last one too), in Windows-1252; no byte-order mark, no header.
    // A character Windows-1252 cannot write becomes '?'.
    static QByteArray encodeJournal(const QStringList &lines);

    // Saves a journal's file bytes (Journal::fileBytes) under the next profile number: the file is written
    // whole and flushed to the disk before it bears its name, so a failure or a crash leaves every existing
    // file as it was (file 100 included, which is replaced in one rename). A link is never followed and the
    // folder is not created. A file 100 that cannot be replaced leads the search on to 101 and beyond.
    // Throws Failure naming the file's full path and the reason, in French.
    void save(const QByteArray &fileBytes);
    // The same for lines not yet encoded.
    void save(const QStringList &lines);

private:
    int firstFreeNumber(int from) const;
    [[noreturn]] void failSaving(int n, const FileError &error) const;

    QString m_baseFolder;
    std::shared_ptr<FileSystem> m_fileSystem;
};
