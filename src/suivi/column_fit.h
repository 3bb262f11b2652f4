// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/text_width_estimate.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <optional>

class QTableView;
class SessionModel;

// The widths of the session table's columns, fitted to their heading, cells and total, as wide as the table's
// own size hints would make them. Laying out every text of the table took some 3 ms for a hundred sessions:
// only the texts that look widest are laid out, and the widths found are kept, to be measured again only
// when a text, a font, the style or the screen has changed.
class ColumnFit
{
public:
    // Sets the widths of every column of table but the last (the notes, which stretch).
    void apply(QTableView *table, const SessionModel &model, const QFont &totalsFont);

private:
    QList<int> measure(QTableView *table, const SessionModel &model, const QFont &totalsFont);
    // What QTableView::sizeHintForColumn gives for column of model, which the table shows.
    int widestCell(const QTableView *table, const SessionModel &model, int column);

    // What the widths were measured from.
    struct Texts
    {
        QStringList settings; // fonts, style, screen
        QStringList totals;
        QList<QStringList> cells; // by column, in the model's order
        bool operator==(const Texts &) const = default;
    };
    Texts m_measured;
    QList<int> m_widths;
    // What holds while the settings do: the headings do not change, nor do the fonts' characters.
    QList<int> m_headingWidths;
    std::optional<TextWidthEstimate> m_cellEstimate;
    std::optional<TextWidthEstimate> m_totalEstimate;
};
