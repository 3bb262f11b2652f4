// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/column_fit.h"

#include "suivi/session_model.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace {

// How many of the texts that look widest are laid out, in each column and kind of cell. Texts that look
// equally wide (times: digits have one width) differ by a kerning pair at most, and fonts seldom kern digits.
constexpr qsizetype candidatesPerKind = 3;

struct Candidate
{
    qreal estimate;
    int row;
    QString text;
};

// Keeps the widest few distinct texts, widest first.
void consider(QList<Candidate> &widest, Candidate candidate)
{
    if (widest.size() == candidatesPerKind && candidate.estimate <= widest.constLast().estimate) {
        return;
    }
    for (const Candidate &kept : std::as_const(widest)) {
        if (kept.text == candidate.text) {
            return;
        }
    }
    const auto at = std::find_if(widest.begin(), widest.end(),
        [&](const Candidate &kept) { return kept.estimate < candidate.estimate; });
    widest.insert(at, std::move(candidate));
    if (widest.size() > candidatesPerKind) {
        widest.removeLast();
    }
}

} // namespace

void ColumnFit::apply(QTableView *table, const SessionModel &model, const QFont &totalsFont)
{
    table->ensurePolished(); // the style may give the table its font
    QHeaderView *header = table->horizontalHeader();
    Texts texts;
    texts.settings
        = QStringList { header->font().key(), table->font().key(), totalsFont.key(), table->style()->name(),
              QString::number(table->logicalDpiX()), QString::number(table->devicePixelRatioF()) };
    for (int column = 0; column <= SessionModel::Note; ++column) {
        texts.totals << model.totalText(column);
        QStringList &cells = texts.cells.emplace_back();
        cells.reserve(model.rowCount());
        for (int row = 0; row < model.rowCount(); ++row) {
            cells << model.index(row, column).data().toString();
        }
    }
    if (texts.settings != m_measured.settings) {
        m_headingWidths.clear();
        m_cellEstimate.emplace(table->font());
        m_totalEstimate.emplace(totalsFont);
    }
    if (texts != m_measured) {
        m_measured = std::move(texts);
        m_widths = measure(table, model, totalsFont);
    }
    for (int column = 0; column < SessionModel::Note; ++column) {
        header->resizeSection(column, m_widths.at(column));
    }
}

QList<int> ColumnFit::measure(QTableView *table, const SessionModel &model, const QFont &totalsFont)
{
    if (m_headingWidths.isEmpty()) {
        // QHeaderView's own measure reserves room for a sort arrow as wide as the (two-line) header is high
        // on every column; ours gives the text its room and the arrow a little.
        QHeaderView *header = table->horizontalHeader();
        const QFontMetrics headerMetrics(header->font());
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 14;
        for (int column = 0; column < SessionModel::Note; ++column) {
            int width = 0;
            for (const QString &line :
                model.headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n'))) {
                width = std::max(width, headerMetrics.horizontalAdvance(line) + margin);
            }
            m_headingWidths << width;
        }
    }
    const QFontMetrics totalMetrics(totalsFont);
    constexpr int totalMargin = 16;
    QList<int> widths;
    for (int column = 0; column < SessionModel::Note; ++column) {
        // Spanned notes do not count: they have the whole row.
        int width = std::max(m_headingWidths.at(column),
            widestCell(table, model, column == SessionModel::Start ? SessionModel::End : column));
        // A total is laid out only when it may be the widest.
        const QString &total = m_measured.totals.at(column);
        if (m_totalEstimate->width(total) + m_totalEstimate->tolerance() + totalMargin >= width) {
            width = std::max(width, totalMetrics.horizontalAdvance(total) + totalMargin);
        }
        widths << width;
    }
    return widths;
}

int ColumnFit::widestCell(const QTableView *table, const SessionModel &model, int column)
{
    // The model gives its cells no font of their own: a cell's width is its text's, and an icon's on the
    // number of a file with a note. Each kind has its widest texts.
    const QStringList &cells = m_measured.cells.at(column);
    QList<Candidate> widest[2];
    for (int row = 0; row < cells.size(); ++row) {
        const bool icon = model.index(row, column).data(Qt::DecorationRole).isValid();
        consider(widest[icon], Candidate { m_cellEstimate->width(cells.at(row)), row, cells.at(row) });
    }
    const auto *proxy = qobject_cast<const QAbstractProxyModel *>(table->model());
    int hint = 0;
    for (const QList<Candidate> &kind : widest) {
        for (const Candidate &candidate : kind) {
            if (candidate.estimate < kind.constFirst().estimate - m_cellEstimate->tolerance()) {
                break;
            }
            const QModelIndex index = model.index(candidate.row, column);
            hint = std::max(
                hint, table->sizeHintForIndex(proxy ? proxy->mapFromSource(index) : index).width());
        }
    }
    // As QTableView::sizeHintForColumn, which counts the grid line.
    return table->showGrid() ? hint + 1 : hint;
}
