// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/folder_bar.h"

#include "platform/guard.h"
#include "suivi/suivi_page.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FolderBar::FolderBar(const QString &caption, SuiviPage *page, Export withExport)
    : QWidget(page)
    , m_folderLabel(new QLabel(this))
{
    auto *folderCaption = new QLabel(caption, this);
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An ignored horizontal policy keeps a long path from widening the bar, and stretch 1 gives
    // the label the spare room.
    m_folderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *changeButton = new QPushButton(QStringLiteral("Changer de &dossier…"), this);
    auto *reloadButton = new QPushButton(QStringLiteral("Ac&tualiser"), this);
    // With page as the context, these connections end when the page is destroyed; each click runs
    // through guarded.
    connect(changeButton, &QPushButton::clicked, page, [page] { guarded([page] { page->chooseFolder(); }); });
    connect(reloadButton, &QPushButton::clicked, page, [page] { guarded([page] { page->reload(); }); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(folderCaption);
    row->addWidget(m_folderLabel, 1);
    row->addWidget(changeButton);
    row->addWidget(reloadButton);
    // m_last follows the last button added, which is what lastButton reports.
    setTabOrder(changeButton, reloadButton);
    m_last = reloadButton;
    // The export button is added only with Export::Yes; it then follows reload in tab order and
    // becomes the last button.
    if (withExport == Export::Yes) {
        auto *exportButton = new QPushButton(QStringLiteral("E&xporter en CSV…"), this);
        connect(
            exportButton, &QPushButton::clicked, page, [page] { guarded([page] { page->exportCsv(); }); });
        row->addWidget(exportButton);
        setTabOrder(reloadButton, exportButton);
        m_last = exportButton;
    }
}

void FolderBar::setFolder(const QString &folder)
{
    // The full path also goes in the tooltip, since the label may be cut short.
    m_folderLabel->setText(QDir::toNativeSeparators(folder));
    m_folderLabel->setToolTip(QDir::toNativeSeparators(folder));
}
