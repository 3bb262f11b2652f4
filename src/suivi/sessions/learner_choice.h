// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/sessions/session_source.h"

#include <QWidget>

class QComboBox;

// Above the sessions table, where learners share the machine: whose sessions it shows, one learner's or
// "Tous les élèves". Hidden while the machine has no learners; blank ("Autre dossier") while the table shows
// a folder chosen by hand.
class LearnerChoice : public QWidget
{
    Q_OBJECT

public:
    static const QString allLearnersText;

    explicit LearnerChoice(QWidget *parent = nullptr);

    // Lists the learners of classerFolder again (none for an empty path), keeping the entry shown where it
    // still is; hidden when there are none.
    void load(const QString &classerFolder);
    // Lists the learners of the same folder again, after the learners page changed them.
    void reload() { load(m_classerFolder); }
    bool hasLearners() const { return !m_learners.isEmpty(); }

    // What the entry shown stands for; a Folder source when it is blank.
    SessionSource chosen() const;
    // The source for a folder chosen by hand: the learner's, if it is a learner's profile folder.
    SessionSource forFolder(const QString &profileFolder) const;
    SessionSource allLearners() const;
    // Shows the entry of source, or the blank one, without announcing a choice.
    void showSource(const SessionSource &source);

signals:
    void sourceChosen(const SessionSource &source);

private:
    QString m_classerFolder;
    QList<Learner> m_learners;
    QComboBox *m_combo;
};
