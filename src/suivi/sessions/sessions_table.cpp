// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/sessions_table.h"

#include "suivi/sessions/session_model.h"
#include "suivi/sessions/session_proxy.h"
#include "suivi/sessions/totals_row.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>

SessionsTable::SessionsTable(SessionModel *model, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_proxy(new SessionProxy(this))
    , m_totals(new TotalsRow(model, this, parent))
{
    setObjectName(QStringLiteral("sessionsTable"));
    m_proxy->setObjectName(QStringLiteral("sessionOrder"));
    m_totals->setObjectName(QStringLiteral("sessionTotals"));
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(SessionModel::SortRole);
    setModel(m_proxy);
    setSortingEnabled(true);
    sortByColumn(SessionModel::Date, Qt::AscendingOrder);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    setAccessibleName(QStringLiteral("Séances"));
    // Spans belong to view rows: set them again whenever the rows move.
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &SessionsTable::spanNotes);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &SessionsTable::spanNotes);
}

void SessionsTable::fitSessions(bool severalLearners)
{
    m_totals->refresh();
    bool archived = false;
    bool withEdition = false;
    for (const JournalSession &session : m_model->sessions()) {
        archived = archived || !session.archive.isEmpty();
        withEdition = withEdition || !session.edition.isEmpty();
    }
    showColumnIfFilled(SessionModel::Learner, severalLearners);
    showColumnIfFilled(SessionModel::Edition, withEdition);
    showColumnIfFilled(SessionModel::Archive, archived);
    fitColumns();
}

int SessionsTable::currentSourceRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_proxy->mapToSource(current).row() : -1;
}

void SessionsTable::selectSourceRow(int row)
{
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(row, 0));
    if (!index.isValid()) {
        return;
    }
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

QList<JournalSession> SessionsTable::sessionsInViewOrder() const
{
    QList<JournalSession> ordered;
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        ordered << m_model->sessions().at(m_proxy->mapToSource(m_proxy->index(row, 0)).row());
    }
    return ordered;
}

void SessionsTable::fitColumns()
{
    // Each column as wide as its widest cell and its total, as the views measure them, and as its heading:
    // QHeaderView's own measure would keep room on every column for a sort arrow as wide as the two-line
    // heading is high, and the table would no longer fit a small screen.
    QHeaderView *header = horizontalHeader();
    const QFontMetrics headingMetrics(header->font());
    const int headingMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 14;
    const QAbstractItemView *totals = m_totals; // sizeHintForColumn is public in QAbstractItemView
    for (int column = 0; column < SessionModel::Note; ++column) {
        int width = 0;
        const QStringList lines
            = m_model->headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            width = std::max(width, headingMetrics.horizontalAdvance(line) + headingMargin);
        }
        // The notes that span the figures from the start time on have the whole row: they do not count.
        const int cellsColumn = column == SessionModel::Start ? SessionModel::End : column;
        width = std::max({ width, sizeHintForColumn(cellsColumn), totals->sizeHintForColumn(column) });
        header->resizeSection(column, width);
    }
    m_totals->followWidths();
}

void SessionsTable::spanNotes()
{
    clearSpans();
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const int source = m_proxy->mapToSource(m_proxy->index(row, 0)).row();
        if (!m_model->sessions().at(source).readable) {
            setSpan(row, SessionModel::Start, 1, SessionModel::ColumnCount - SessionModel::Start);
        }
    }
}

void SessionsTable::showColumnIfFilled(int column, bool filled)
{
    setColumnHidden(column, !filled);
    m_totals->setColumnHidden(column, !filled);
}
