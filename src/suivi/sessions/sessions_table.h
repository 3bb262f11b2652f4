// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_session.h"

#include <QTableView>

class QSortFilterProxyModel;
class SessionModel;
class TotalsRow;

// The sessions one row each, sorted by value as the adult clicks the headings, with the row of their totals
// under them. A file that is not a journal has its note over its empty figures.
class SessionsTable : public QTableView
{
    Q_OBJECT

public:
    SessionsTable(SessionModel *model, QWidget *parent = nullptr);

    // To lay out under the table.
    TotalsRow *totals() const { return m_totals; }

    // After the model's sessions changed: their totals, the columns that some of them fill, and each
    // column's width. The learner's column shows where the sessions are of several learners.
    void fitSessions(bool severalLearners);
    // The model's row of the session shown current; -1 for none.
    int currentSourceRow() const;
    void selectSourceRow(int row);
    QList<JournalSession> sessionsInViewOrder() const;

private:
    void spanNotes();
    // A column that some sessions fill is shown; one that none fills is not, to spare the table's width.
    void showColumnIfFilled(int column, bool filled);
    void fitColumns();

    SessionModel *m_model;
    QSortFilterProxyModel *m_proxy;
    TotalsRow *m_totals;
};
