// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/totals_row.h"

#include "suivi/sessions/session_model.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

// The row's own one-row model has one cell per SessionModel column, and `table` is the sessions
// table whose column widths and sideways scrolling this row copies.
TotalsRow::TotalsRow(const SessionModel *model, QTableView *table, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_table(table)
    , m_totals(new QStandardItemModel(1, SessionModel::ColumnCount, this))
{
    setModel(m_totals);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    horizontalHeader()->setStretchLastSection(true);
    setAccessibleName(QStringLiteral("Totaux"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // One default row height plus the frame above and below, so exactly the one row of totals
    // shows and the row never grows.
    setFixedHeight(verticalHeader()->defaultSectionSize() + 2 * frameWidth());
    // Each time a column of the table is resized, every width is copied again, since this row's
    // own header is hidden and never sized by hand.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, &TotalsRow::followWidths);
    // Sideways scrolling of the table moves this row by the same amount, so its cells stay under
    // their columns even though its own scroll bar is hidden.
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
        &QScrollBar::setValue);
}

// Builds a new bold item for every column from the model's current totals; setItem makes the model
// own each one and delete the item it replaces, so calling this again after the sessions change
// leaves no old cells behind.
void TotalsRow::refresh()
{
    QFont bold = font();
    bold.setBold(true);
    for (int column = 0; column < SessionModel::ColumnCount; ++column) {
        auto *item = new QStandardItem(m_model->totalText(column));
        item->setFont(bold);
        item->setTextAlignment(column == SessionModel::Note || column == SessionModel::Date
                ? Qt::AlignLeft | Qt::AlignVCenter
                : Qt::AlignCenter);
        m_totals->setItem(0, column, item);
    }
}

void TotalsRow::followWidths()
{
    const QHeaderView *header = m_table->horizontalHeader();
    // Copies each column's width from the table's header, one column at a time.
    for (int column = 0; column < SessionModel::ColumnCount; ++column) {
        setColumnWidth(column, header->sectionSize(column));
    }
}
