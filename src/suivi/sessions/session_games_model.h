// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_session.h"

#include <QAbstractTableModel>

// The games of the chosen session, one row each, for the detail's table. The rows' texts are made when the
// view asks for them: a long session has a thousand games or more, and the newest session is chosen again
// on every reload.
class SessionGamesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Game, Started, Taken, Correct, Partial, Incorrect, Help, Finished, ColumnCount };
    // The journal line that began the game, on every column.
    static constexpr int lineRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setGames(QList<JournalGame> games);
    const QList<JournalGame> &games() const { return m_games; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<JournalGame> m_games;
};
