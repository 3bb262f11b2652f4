// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screen_fit.h"

#include "platform/control.h"
#include "platform/controls.h"
#include "platform/exact.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>

// The factors are the screen's size over the 650 × 500 design. For example, 1920 × 1080 gives
// ScaleX about 2.954 and ScaleY 2.16.
void ScreenFit::ComputeScreenScale(QSize screen)
{
    ScreenWidth = screen.width();
    ScreenHeight = screen.height();
    ScaleY = ScreenHeight / 500.0;
    ScaleX = ScreenWidth / 650.0;
    ScaleReady = true;
}

int ScreenFit::scaledFont(int points) const
{
    return exact::truncMulMean(points, ScaleY, ScaleX);
}

bool ScreenFit::FitFormToScreen(QWidget *form)
{
    // Maximizing is judged from the unscaled outer height: 591 to 609 counts as near 600. Before
    // the scale is measured, nothing is changed.
    const bool maximize = std::abs(600 - form->frameGeometry().height()) < 10;
    if (!ScaleReady) {
        return maximize;
    }
    if (Control *control = controlOf(form)) {
        control->traits.fontPoints = scaledFont(control->traits.fontPoints);
        setFontPoints(form, control->traits.fontPoints);
    }
    // A maximized form keeps its size; only its font and children are scaled.
    if (!maximize) {
        const int height = exact::roundMul(form->height(), ScaleY);
        const int width = exact::roundMul(form->width(), ScaleX);
        form->resize(width, height);
    }
    ScaleChildControls(form);
    arrangeDocked(form);
    return maximize;
}

DealGeometry ScreenFit::dealGeometry(const FormLayout &layout, qreal devicePixelRatio) const
{
    return DealGeometry { layout.control(QStringLiteral("Image"))->size(),
        layout.control(QStringLiteral("Panel1"))->size(), ScaleX, ScaleY, devicePixelRatio };
}

// Scales the Control children of container, then recurses into panels and rearranges docked
// widgets once all are placed.
void ScreenFit::ScaleChildControls(QWidget *container)
{
    std::vector<std::pair<Control *, QWidget *>> children;
    for (QObject *object : container->children()) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (Control *control = widget ? controlOf(widget) : nullptr) {
            children.emplace_back(control, widget);
        }
    }
    // Windowless children first, then the windowed ones, each in creation order.
    std::ranges::stable_sort(children, [](const auto &a, const auto &b) {
        const ControlTraits &x = a.first->traits;
        const ControlTraits &y = b.first->traits;
        if (x.windowless() != y.windowless()) {
            return x.windowless();
        }
        return x.creationIndex < y.creationIndex;
    });
    for (auto [control, widget] : children) {
        ControlTraits &traits = control->traits;
        // Only combo boxes, labels and panels with a font of their own rescale it; the others keep
        // their points.
        const bool scalesOwnFont = traits.kind == ControlKind::ComboBox || traits.kind == ControlKind::Label
            || traits.kind == ControlKind::Panel;
        if (scalesOwnFont && traits.ownFont) {
            traits.fontPoints = scaledFont(traits.fontPoints);
            setFontPoints(widget, traits.fontPoints);
        }
        QRect g = widget->geometry();
        const bool anchoredLeftTopRight
            = traits.anchorLeft && traits.anchorTop && traits.anchorRight && !traits.anchorBottom;
        // A control anchored left, top and right keeps its x. Every control's y is scaled.
        if (!anchoredLeftTopRight) {
            g.moveLeft(exact::roundMul(g.left(), ScaleX));
        }
        g.moveTop(exact::roundMul(g.top(), ScaleY));
        // A negative x is clamped to the parent's left edge.
        if (g.left() < 0) {
            g.moveLeft(0);
        }
        widget->move(g.topLeft());
        // Auto-sized labels keep their size. Height is scaled before width, each resize reading
        // the size the previous one left, so a maximum width still clamps the result.
        if (!(traits.kind == ControlKind::Label && traits.autoSize)) {
            const int height = exact::roundMul(widget->height(), ScaleY);
            widget->resize(widget->width(), height);
            widget->resize(exact::roundMul(widget->width(), ScaleX), widget->height());
        }
        if (traits.kind == ControlKind::Shape) {
            // A shape's pen width is scaled by the vertical factor alone.
            traits.penWidth = exact::truncMul(traits.penWidth, ScaleY);
        }
        if (traits.kind == ControlKind::Panel) {
            // Panel children are scaled in the panel's own coordinates.
            ScaleChildControls(widget);
        }
    }
    arrangeDocked(container);
}

// The form is never shown and owns every widget the layout points to, so the layout is valid only
// while window.form lives. The geometry uses the default device pixel ratio of 1.
FittedGameWindow fitGameWindow(const Edition &edition, QSize screen)
{
    FittedGameWindow window;
    window.form = std::make_unique<QWidget>();
    window.form->setObjectName(QStringLiteral("Form1"));
    window.layout = buildFormLayout(window.form.get(), edition.layoutResource);
    ScreenFit fit;
    fit.ComputeScreenScale(screen);
    fit.FitFormToScreen(window.form.get());
    window.geometry = fit.dealGeometry(window.layout);
    return window;
}

QSize largestCopy(QSize screen)
{
    // Both editions lay out the same hidden Image box, so one window gives the largest copy of both.
    return largestCopy(fitGameWindow(Edition::fourObjects(), screen).geometry);
}
