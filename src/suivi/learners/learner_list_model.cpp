// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/learners/learner_list_model.h"

#include "classroom/pictograms.h"

#include <QIcon>

// The store is read at once; the problem text reload returns is dropped here.
LearnerListModel::LearnerListModel(const QString &classerFolder, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(classerFolder)
{
    reload();
}

QString LearnerListModel::reload()
{
    // The reset lets views drop every row while the store reloads; an empty problem means success.
    beginResetModel();
    QString problem;
    m_store.load(&problem);
    endResetModel();
    return problem;
}

int LearnerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_store.learners().size());
}

QVariant LearnerListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the store's end yield nothing.
    if (!index.isValid() || index.row() >= m_store.learners().size()) {
        return {};
    }
    const Learner &learner = m_store.learners().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return learner.name;
    case Qt::DecorationRole:
        return Pictograms::icon(learner.pictogram, 48);
    case Qt::ToolTipRole:
        return QStringLiteral("%1 : dossier %2").arg(learner.name, m_store.folderPath(learner));
    case PictogramRole:
        return learner.pictogram;
    case FolderRole:
        return m_store.folderPath(learner);
    default:
        return {};
    }
}

// The reset also runs when the store reports a problem, so the view shows whatever the store
// holds.
QString LearnerListModel::add(const QString &name, const QString &pictogram)
{
    // At most thirty rows: a reset is simplest, and a failed change shows the list as it stayed.
    beginResetModel();
    const QString problem = m_store.add(name, pictogram);
    endResetModel();
    return problem;
}

// Only the changed row is refreshed, even on failure, so the view reads back the store's current
// name and pictogram.
QString LearnerListModel::change(int row, const QString &name, const QString &pictogram)
{
    const QString problem = m_store.change(row, name, pictogram);
    emit dataChanged(index(row), index(row));
    return problem;
}

// Removal resets the whole list, as add does.
QString LearnerListModel::remove(int row)
{
    beginResetModel();
    const QString problem = m_store.remove(row);
    endResetModel();
    return problem;
}
