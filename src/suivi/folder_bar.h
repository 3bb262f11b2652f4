// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class SuiviPage;

// The line at the top of a page: the folder it shows, and the buttons that change it, read it again and,
// where the page has a table, export it.
class FolderBar : public QWidget
{
    Q_OBJECT

public:
    enum class Export : quint8 { No, Yes };

    FolderBar(const QString &caption, SuiviPage *page, Export withExport);

    void setFolder(const QString &folder);
    // The button the keys reach last, after which the page's own widgets follow.
    QWidget *lastButton() const { return m_last; }

private:
    QLabel *m_folderLabel;
    QWidget *m_last;
};
