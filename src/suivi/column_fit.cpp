// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/column_fit.h"

#include "suivi/session_model.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

void ColumnFit::apply(QTableView *table, const SessionModel &model, const QFont &totalsFont)
{
    QHeaderView *header = table->horizontalHeader();
    QStringList measured { header->font().key(), table->font().key(), totalsFont.key(),
        table->style()->name(), QString::number(table->logicalDpiX()),
        QString::number(table->devicePixelRatioF()) };
    for (int column = 0; column <= SessionModel::Note; ++column) {
        measured << model.totalText(column);
        for (int row = 0; row < model.rowCount(); ++row) {
            measured << model.index(row, column).data().toString();
        }
    }
    if (measured != m_measured) {
        m_measured = measured;
        m_widths = measure(table, model, totalsFont);
    }
    for (int column = 0; column < SessionModel::Note; ++column) {
        header->resizeSection(column, m_widths.at(column));
    }
}

QList<int> ColumnFit::measure(QTableView *table, const SessionModel &model, const QFont &totalsFont) const
{
    // QHeaderView's own measure reserves room for a sort arrow as wide as the (two-line) header is high on
    // every column; ours gives the text its room and the arrow a little.
    QHeaderView *header = table->horizontalHeader();
    const QFontMetrics headerMetrics(header->font());
    const QFontMetrics totalMetrics(totalsFont);
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 14;
    auto *view = static_cast<QAbstractItemView *>(table);
    QList<int> widths;
    for (int column = 0; column < SessionModel::Note; ++column) {
        int width = 0;
        for (const QString &line :
            model.headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n'))) {
            width = std::max(width, headerMetrics.horizontalAdvance(line) + margin);
        }
        // Spanned notes do not count: they have the whole row.
        width = std::max(
            width, view->sizeHintForColumn(column == SessionModel::Start ? SessionModel::End : column));
        width = std::max(width, totalMetrics.horizontalAdvance(model.totalText(column)) + 16);
        widths << width;
    }
    return widths;
}
