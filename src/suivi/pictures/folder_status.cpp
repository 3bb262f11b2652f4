// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/folder_status.h"

#include "suivi/pictures/picture_folder.h"
#include "suivi/suivi_page.h"

#include <QDir>

// Builds the pictures page's one French status line from a PictureFolder's counts. A missing
// folder comes before anything else; with no dealt picture the game's own error text is quoted.
// Otherwise the dealt count is followed by the refused and stepped-over counts, each only when
// above zero, then a full stop. While readings wait, progress follows: 10 dealt with 4 waiting
// reads "6 sur 10".
QString folderStatusText(const PictureFolder &pictures)
{
    const PictureFolder::Counts counts = pictures.counts();
    const QString folder = QDir::toNativeSeparators(pictures.folder());
    if (pictures.folderStatus() == DirectorySnapshot::Status::Missing) {
        return QStringLiteral("Le dossier « %1 » n'existe pas. Choisissez-en un autre avec « Changer de "
                              "dossier ».")
            .arg(folder);
    }
    if (counts.dealt == 0) {
        return QStringLiteral("Le jeu ne trouvera aucune image ici ; il affichera : « %1 »")
            .arg(pictures.noPictureText());
    }
    QString text = counted(counts.dealt, QStringLiteral("1 image, montrée à chaque partie"),
        QStringLiteral("%1 images, montrées à tour de rôle dans cet ordre"));
    if (counts.refused > 0) {
        text += counted(counts.refused, QStringLiteral(", dont 1 que le jeu refusera"),
            QStringLiteral(", dont %1 que le jeu refusera"));
    }
    if (counts.steppedOver > 0) {
        text += counted(counts.steppedOver, QStringLiteral(" ; 1 élément ignoré"),
            QStringLiteral(" ; %1 éléments ignorés"));
    }
    text += QLatin1Char('.');
    if (counts.waiting > 0) {
        text += QStringLiteral(" Lecture des images : %1 sur %2…")
                    .arg(counts.dealt - counts.waiting)
                    .arg(counts.dealt);
    }
    return text;
}
