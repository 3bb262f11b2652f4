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

    // The first n whose profile file does not exist, counting from 1. Reaching 100 deletes file 100 first
    // (whether that works is not examined), so once 1 to 99 exist each run replaces file 100; a file 100
    // that stays leads the search on to 101 and beyond. A folder bearing a file's name is no file.
    int chooseProfileNumber();

    // Each line followed by CR LF (the last one too), in Windows-1252; no byte-order mark, no header.
    // A character Windows-1252 cannot write becomes '?'.
    static QByteArray encodeJournal(const QStringList &lines);

    // Saves a journal's file bytes (Journal::fileBytes) under the next profile number: the file is written
    // whole or not at all. The folder is not created. Throws Failure naming the file's full path and the
    // reason, in French.
    void save(const QByteArray &fileBytes);
    // The same for lines not yet encoded.
    void save(const QStringList &lines);

private:
    QString m_baseFolder;
    std::shared_ptr<FileSystem> m_fileSystem;
};
