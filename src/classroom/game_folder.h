// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The paths inside a game folder, the working folder a game is started in: the game reads its pictures from
// `images` and writes its journals to `personnalisation/profil`; the launcher moves them, once many, into
// `personnalisation/archives`, beside the profile folder.
class GameFolder
{
public:
    explicit GameFolder(QString root);
    // The game folder a profile folder belongs to, two levels up; the archives are looked for beside the
    // profile folder as it is, whatever it is named, so a folder chosen by hand reads its own.
    static GameFolder ofProfiles(const QString &profiles);

    const QString &root() const { return m_root; }
    QString images() const;
    const QString &profiles() const { return m_profiles; }
    const QString &archives() const { return m_archives; }

    // Makes the folder if needed, with a copy of the pictures of `demoImages` as its `images` the first
    // time (what the adult changes there afterwards is kept), and its profile folder. False, with the reason
    // in *error, if the folder cannot be made; a copy that fails is done again at the next start.
    bool prepare(const QString &demoImages, QString *error) const;
    // Makes the profile folder where the game saves its journals, if it is missing. False, with the reason
    // in *error, if it cannot be made.
    bool makeProfiles(QString *error) const;

private:
    QString m_root;
    QString m_profiles;
    QString m_archives;
};
