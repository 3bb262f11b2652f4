// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A page of the follow-up window over one folder. The window's Fichier menu and its status bar act on the
// page shown, whatever it holds.
class SuiviPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual QString folder() const = 0;
    // Shows folder; remembers it if it exists.
    virtual void openFolder(const QString &folder) = 0;
    virtual void reload() = 0;
    // Asks for another folder through the page's dialog seam and opens it.
    virtual void chooseFolder() = 0;
    // What the window's status bar says while the page is shown; empty for a page that says it on itself.
    virtual QString statusText() const { return {}; }
    // Whether the page holds a table to export, and its export through the save seam.
    virtual bool exportsCsv() const { return false; }
    virtual bool exportCsv() { return false; }

signals:
    void statusTextChanged();
};

// A count in words: `one` for 1, else `many` with the count for its %1 ("1 séance lue", "3 séances lues").
QString counted(int n, const QString &one, const QString &many);
