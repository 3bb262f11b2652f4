// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/picture_table.h"

#include "suivi/pictures/picture_folder_model.h"
#include "suivi/pictures/picture_row_delegate.h"

#include <QHeaderView>
#include <QTableView>

void setUpPictureTable(QTableView *table, PictureFolderModel *model, QSize thumbnail, qreal devicePixelRatio,
    const QFontMetrics &metrics)
{
    table->setModel(model);
    // The table becomes the delegate's parent, so the delegate is deleted along with the table.
    table->setItemDelegate(new PictureRowDelegate(thumbnail, devicePixelRatio, table));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideMiddle);
    // The icon size matches the thumbnail box, so thumbnails and the delegate's marks are drawn at
    // full size rather than scaled down.
    table->setIconSize(thumbnail);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has the same fixed height, the thumbnail plus 6 pixels. For example, a 48-pixel
    // thumbnail gives 54-pixel rows.
    table->verticalHeader()->setDefaultSectionSize(thumbnail.height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    // The order and size columns are as wide as their header text plus 24 pixels. The name column
    // is the thumbnail plus the width of 18 'M' characters, and the remark column takes the rest.
    table->setColumnWidth(PictureFolderModel::Turn, metrics.horizontalAdvance(QStringLiteral("Ordre")) + 24);
    table->setColumnWidth(
        PictureFolderModel::Name, thumbnail.width() + metrics.horizontalAdvance(QLatin1Char('M')) * 18);
    table->setColumnWidth(
        PictureFolderModel::Size, metrics.horizontalAdvance(QStringLiteral("Taille (pixels)")) + 24);
    table->setAccessibleName(QStringLiteral("Images du dossier"));
    // Drag and drop within the view only moves, and never overwrites a row. Together with the
    // model's flags, a drop lands between rows and shows its indicator there.
    table->setDragDropMode(QAbstractItemView::DragDrop);
    table->setDefaultDropAction(Qt::MoveAction);
    table->setDragDropOverwriteMode(false);
    table->setDropIndicatorShown(true);
    // Several pictures in view however small the screen: the preview below gives way first.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height()
        + 3 * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth());
}
