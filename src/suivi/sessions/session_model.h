// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_session.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>

// One row per profile file; the columns of learner, edition and archive may stay empty (the window hides
// them then). The display texts are French, the sort role holds numbers and dates so that
// the table sorts by value rather than by text.
class SessionModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Number,
        Date,
        Learner,
        Edition,
        Archive,
        Start,
        End,
        Duration,
        GamesFinished,
        Correct,
        Partial,
        Incorrect,
        HelpClicks,
        HighestHelp,
        Ended,
        Note,
        ColumnCount
    };
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int ReadableRole = Qt::UserRole + 1;

    explicit SessionModel(QObject *parent = nullptr);

    void setSessions(QList<JournalSession> sessions);
    const QList<JournalSession> &sessions() const { return m_sessions; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // A file that is not a journal shows its note in the Start column as well as in Note.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The footer row: the sums over the readable sessions, in the same columns.
    QString totalText(int column) const;

    // "mar. 12/03/2024"
    static QString dateText(QDate date);

private:
    // Drawn once a pictogram, at the size of a line of the table.
    QPixmap pictogram(const QString &name) const;

    QList<JournalSession> m_sessions;
    mutable QHash<QString, QPixmap> m_pictograms;
    SessionSummary m_total;
    int m_readable = 0;
    int m_ended = 0;
};
