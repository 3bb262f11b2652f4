// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/largest_copy.h"

#include "shell/screen_fit.h"

// Builds the edition's form off screen, fits it to `screen`, then takes the sizes of the "Image"
// and "Panel1" controls along with the fit's scale factors.
FittedGameWindow fitGameWindow(const Edition &edition, QSize screen)
{
    FittedGameWindow window;
    window.form = std::make_unique<QWidget>();
    window.form->setObjectName(QStringLiteral("Form1"));
    window.layout = buildFormLayout(window.form.get(), edition.layoutResource);
    ScreenFit fit;
    fit.ComputeScreenScale(screen);
    fit.FitFormToScreen(window.form.get());
    // Read after FitFormToScreen, so the deal gets the controls' sizes as fitted to the screen.
    window.geometry = DealGeometry { window.layout.control(QStringLiteral("Image"))->size(),
        window.layout.control(QStringLiteral("Panel1"))->size(), fit.ScaleX, fit.ScaleY };
    return window;
}

int largestCopyWidth(QSize screen)
{
    // Both editions give their largest copy the hidden Image box's width scaled again.
    const Edition &edition = Edition::fourObjects();
    const FittedGameWindow window = fitGameWindow(edition, screen);
    // Rank ObjectCount of ObjectCount is the last rank dealt, which is taken here as the largest
    // copy.
    return placementForRank(edition.ObjectCount, edition.ObjectCount, window.geometry).width;
}
