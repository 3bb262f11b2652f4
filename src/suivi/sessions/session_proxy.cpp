// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/session_proxy.h"

#include "suivi/sessions/session_model.h"

bool SessionProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int column = left.column();
    // Figures are the columns from Start on, except Note; only there are unreadable files, whose
    // Start cell holds their note, kept after the readable ones in either direction.
    const bool figures = column >= SessionModel::Start && column != SessionModel::Note;
    if (figures) {
        const bool leftRead = left.data(SessionModel::ReadableRole).toBool();
        const bool rightRead = right.data(SessionModel::ReadableRole).toBool();
        if (leftRead != rightRead) {
            // Descending order asks lessThan(right, left): answer so that files without figures end up last.
            return sortOrder() == Qt::AscendingOrder ? leftRead : rightRead;
        }
    }
    // Unordered or equal sort values fall through to the source rows, so ties keep the model's
    // order and a sort gives the same result each time.
    const QPartialOrdering order
        = QVariant::compare(left.data(SessionModel::SortRole), right.data(SessionModel::SortRole));
    if (order == QPartialOrdering::Less || order == QPartialOrdering::Greater) {
        return order == QPartialOrdering::Less;
    }
    return left.row() < right.row();
}
