// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/largest_copy.h"

#include "game/deal.h"
#include "game/edition.h"
#include "shell/layout.h"
#include "shell/screen_fit.h"

#include <QWidget>

int largestCopyWidth(QSize screen)
{
    // Both editions give their largest copy the hidden Image box's width scaled again.
    const Edition &edition = Edition::fourObjects();
    QWidget form;
    form.setObjectName(QStringLiteral("Form1"));
    const FormLayout layout = buildFormLayout(&form, edition.layoutResource);
    ScreenFit fit;
    fit.ComputeScreenScale(screen);
    fit.FitFormToScreen(&form);
    const DealGeometry geometry { layout.control(QStringLiteral("Image"))->size(),
        layout.control(QStringLiteral("Panel1"))->size(), fit.ScaleX, fit.ScaleY };
    return placementForRank(edition.ObjectCount, edition.ObjectCount, geometry).width;
}
