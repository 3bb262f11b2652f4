// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classroom/learner_store.h"

#include <QAbstractListModel>

// The learners of ~/Classer as a list for the adult's page: each row a first name with its pictogram.
// Changes go to the store, which writes them at once; each returns why it failed, or an empty text.
class LearnerListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int PictogramRole = Qt::UserRole;
    static constexpr int FolderRole = Qt::UserRole + 1;

    explicit LearnerListModel(const QString &classerFolder, QObject *parent = nullptr);

    // Reads the list again from disk; why it could not be read, or an empty text.
    QString reload();
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    QString add(const QString &name, const QString &pictogram);
    QString change(int row, const QString &name, const QString &pictogram);
    QString remove(int row);

    const LearnerStore &store() const { return m_store; }

private:
    LearnerStore m_store;
};
