// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The learners page's parts, found by their names as the adult finds them by sight.

#include "suivi/learners/learner_list_model.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QWidget>

// Looks up the learners page's model, list, name field, pictogram group, three buttons and message
// label by object name, so a test drives the page through the same widgets the adult uses.
struct LearnersPageParts
{
    // Each pointer is null when findChild finds no child of that type and name anywhere under the
    // page.
    explicit LearnersPageParts(const QWidget &page)
        : model(page.findChild<LearnerListModel *>(QStringLiteral("learners")))
        , list(page.findChild<QListView *>(QStringLiteral("learnerList")))
        , name(page.findChild<QLineEdit *>(QStringLiteral("name")))
        , pictograms(page.findChild<QButtonGroup *>(QStringLiteral("pictograms")))
        , add(page.findChild<QPushButton *>(QStringLiteral("add")))
        , change(page.findChild<QPushButton *>(QStringLiteral("change")))
        , remove(page.findChild<QPushButton *>(QStringLiteral("remove")))
        , message(page.findChild<QLabel *>(QStringLiteral("message")))
    { }
    // True only when all eight lookups succeeded; tests check this before touching any pointer.
    bool found() const { return model && list && name && pictograms && add && change && remove && message; }

    LearnerListModel *model;
    QListView *list;
    QLineEdit *name;
    QButtonGroup *pictograms;
    QPushButton *add;
    QPushButton *change;
    QPushButton *remove;
    QLabel *message;
};
