// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

class QStandardItemModel;
class SessionModel;

// The totals of the sessions, one row under their table whose columns and scrolling it follows.
class TotalsRow : public QTableView
{
    Q_OBJECT

public:
    TotalsRow(const SessionModel *model, QTableView *table, QWidget *parent = nullptr);

    // The totals of the model's sessions as they are now.
    void refresh();
    // Each column as wide as the table's.
    void followWidths();

private:
    const SessionModel *m_model;
    QTableView *m_table;
    QStandardItemModel *m_totals;
};
