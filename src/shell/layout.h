// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"

#include <QHash>
#include <QString>
#include <vector>

class QWidget;

// A slot of the layout: which picture box is which slot, and what it holds at design time.
struct SlotSpec
{
    QString name;
    SlotRef ref;
    int designTag = 0;
    bool designPlaceholder = false; // shows its own tag as a digit until the first deal
};

// The controls of the main window, made from the edition's layout data.
struct FormLayout
{
    QHash<QString, QWidget *> controls;
    std::vector<QWidget *> creationOrder;
    std::vector<SlotSpec> slotSpecs;
    std::vector<QWidget *> guideBars; // in creation order
    QString caption;

    QWidget *control(const QString &name) const;
    template <class T> T *get(const QString &name) const { return dynamic_cast<T *>(control(name)); }
};

// Builds the form's controls from layout data (a JSON resource) onto `form`; fails on bad data.
FormLayout buildFormLayout(QWidget *form, const QString &resource);

// The design-time picture of a three-object source slot: its tag as a white digit on dark blue.
QImage placeholderPicture(int digit);
