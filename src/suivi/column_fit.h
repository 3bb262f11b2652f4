// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QList>
#include <QStringList>

class QTableView;
class SessionModel;

// The widths of the session table's columns, fitted to their heading, cells and total. Measuring is most of
// what the window does on a reload, Qt laying out every text of the table (some 3 ms for a hundred
// sessions): the widths found are kept, and measured again only when a text, a font, the style or the
// screen has changed.
class ColumnFit
{
public:
    // Sets the widths of every column of table but the last (the notes, which stretch).
    void apply(QTableView *table, const SessionModel &model, const QFont &totalsFont);

private:
    QList<int> measure(QTableView *table, const SessionModel &model, const QFont &totalsFont) const;

    QStringList m_measured; // what the widths were measured from
    QList<int> m_widths;
};
