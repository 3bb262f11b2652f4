// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_system.h"

#include <QList>
#include <QString>
#include <memory>

// A learner of a class sharing one machine: a first name, a pictogram to find it by without reading, and
// a working folder of their own under ~/Classer, named once at creation ("eleve-3"), never from the name.
struct Learner
{
    QString folder;
    QString name;
    QString pictogram;
};

// The learners of ~/Classer, kept in its file eleves.json beside their folders. Each learner's folder
// holds their journals; its `images` is a symbolic link to the one shared picture folder ~/Classer/images.
// Every change is written at once; a change that fails leaves the store as it was and says why, in French.
class LearnerStore
{
public:
    static constexpr int maximum = 30;
    static constexpr int longestName = 30;
    // Far beyond the list of the most learners with the longest names: a bigger file is not read.
    static constexpr qint64 longestList = 1024 * 1024;

    // ~/Classer, the folder of the learners of the machine, in the home folder `home`.
    static QString folderIn(const QString &home);

    // Writes the list through files (the machine's own file system if null; tests make writes fail).
    explicit LearnerStore(QString classerFolder, std::shared_ptr<FileSystem> files = {});

    // Reads the list again; no file means no learners. False, with the reason, if the file cannot be read
    // (a pipe, a device or a folder of that name is never opened, nor a file over longestList read): the
    // store then refuses every change with that reason, so the file is never written over.
    bool load(QString *error = nullptr);
    // Why the last load failed, or an empty text.
    const QString &loadProblem() const { return m_loadProblem; }
    const QList<Learner> &learners() const { return m_learners; }
    QString folderPath(const Learner &learner) const;
    QString listPath() const;
    QString sharedImages() const;

    // Each returns an empty text on success, else why nothing changed.
    QString add(const QString &name, const QString &pictogram);
    QString change(int index, const QString &name, const QString &pictogram);
    // The learner's folder goes to the system's trash, never deleted outright.
    QString remove(int index);

    // Why the learner's folder cannot be played in: it is a link, or something other than a folder. An
    // empty text for a real folder of ~/Classer, or none yet.
    QString folderProblem(const Learner &learner) const;
    // Makes the learner's folder ready to play in (again if the adult removed parts of it): the link to
    // the shared pictures and the profile folder. False, with the reason, on failure, and first of all
    // where folderProblem() names one.
    bool prepareFolder(const Learner &learner, QString *error) const;

    // A first name as it is kept: spaces trimmed and single.
    static QString cleanName(const QString &name);

private:
    QString readList();
    QString refusal() const;
    // `changed`: the learner whose entry this becomes, who may keep their own name and pictogram.
    QString checkEntry(const QString &name, const QString &pictogram, int changed = -1) const;
    bool save(const QList<Learner> &learners, QString *error) const;

    QString m_folder;
    std::shared_ptr<FileSystem> m_files;
    QList<Learner> m_learners;
    QString m_loadProblem;
};
