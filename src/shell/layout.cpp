// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout.h"

#include "platform/art_picture.h"
#include "platform/controls.h"
#include "platform/exact.h"
#include "platform/failure.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace {

// A string names one of three known colours, and any other name fails with the name in the
// message. Any value that is not a string goes through toInteger and colourFromNumber.
QColor colourFromJson(const QJsonValue &value)
{
    if (value.isString()) {
        const QString name = value.toString();
        if (name == QLatin1String("clBtnFace")) {
            return SystemColour::ButtonFace;
        }
        if (name == QLatin1String("clGray")) {
            return QColor(0x80, 0x80, 0x80);
        }
        if (name == QLatin1String("clTeal")) {
            return QColor(0x00, 0x80, 0x80);
        }
        fail(QStringLiteral("Couleur inconnue dans la mise en page : %1").arg(name));
    }
    return colourFromNumber(quint32(value.toInteger()));
}

// Reads a font given as an array of family, pixel size and a flag. The pixel size is turned into
// points and back, so the widget gets the size its stored points give. Those points, with ownFont
// set, are what ScreenFit scales later.
void applyFont(QWidget *widget, Control *control, const QJsonValue &value)
{
    // A control without its own font keeps its traits and widget font as they were.
    if (!value.isArray()) {
        return; // follows its parent's font
    }
    const QJsonArray font = value.toArray();
    const int pixels = font.at(1).toInt();
    control->traits.ownFont = true;
    control->traits.fontPoints = exact::pixelsToPoints(pixels);
    widget->setFont(designFont(
        font.at(0).toString(), exact::pointsToPixels(control->traits.fontPoints), font.at(2).toBool()));
}

// Builds one widget of the given kind under parent and applies the settings that kind reads from
// design. An unknown kind fails.
QWidget *createControl(const QString &kind, QWidget *parent, const QJsonObject &design)
{
    if (kind == QLatin1String("panel")) {
        auto *panel = new Panel(parent);
        panel->setColour(colourFromJson(design.value(QLatin1String("colour"))));
        // Any bevel other than "lowered", including none, gives a raised panel.
        panel->setBevel(design.value(QLatin1String("bevel")).toString() == QLatin1String("lowered")
                ? Bevel::Lowered
                : Bevel::Raised);
        // Only "left" aligns the caption left; anything else centres it.
        const Qt::Alignment alignment
            = design.value(QLatin1String("captionAlignment")).toString() == QLatin1String("left")
            ? Qt::AlignLeft
            : Qt::AlignHCenter;
        panel->setCaption(design.value(QLatin1String("caption")).toString(), alignment);
        return panel;
    }
    if (kind == QLatin1String("picture")) {
        // A picture box takes nothing from its design entry here.
        return new PictureBox(parent);
    }
    if (kind == QLatin1String("shape")) {
        auto *shape = new Shape(parent);
        shape->setBrushColour(colourFromJson(design.value(QLatin1String("colour"))));
        return shape;
    }
    // Both kinds are BitmapButtons; only "button" changes the control's kind in its traits.
    if (kind == QLatin1String("bitbtn") || kind == QLatin1String("button")) {
        auto *button = new BitmapButton(parent);
        if (kind == QLatin1String("button")) {
            button->traits.kind = ControlKind::Button;
        }
        button->setText(design.value(QLatin1String("caption")).toString());
        const QString glyph = design.value(QLatin1String("glyph")).toString();
        // An empty glyph leaves the button without a picture. The art is made at the button's
        // device pixel ratio.
        if (!glyph.isEmpty()) {
            button->setGlyph(artPicture(glyph, button->devicePixelRatioF()));
        }
        const QString cursor = design.value(QLatin1String("cursor")).toString();
        // Any other cursor name keeps the default cursor.
        if (cursor == QLatin1String("hand")) {
            button->setCursor(Qt::PointingHandCursor);
        } else if (cursor == QLatin1String("help")) {
            button->setCursor(Qt::WhatsThisCursor);
        }
        return button;
    }
    if (kind == QLatin1String("memo")) {
        // A memo is only a PlaceHolder marked with the Memo kind.
        auto *memo = new PlaceHolder(parent);
        memo->traits.kind = ControlKind::Memo;
        return memo;
    }
    fail(QStringLiteral("Contrôle inconnu dans la mise en page : %1").arg(kind));
}

// Picture boxes and shapes lie beneath the windowed controls of their parent.
void stackWindowlessBeneath(const std::vector<QWidget *> &order)
{
    // Walking backwards and lowering each windowless widget leaves them in creation order beneath
    // every windowed sibling. For example, with A a picture, B a button and C a shape, the stack
    // A, B, C becomes C, A, B after C is lowered, then A, C, B after A is.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (controlOf(*it)->traits.windowless()) {
            (*it)->lower();
        }
    }
}

} // namespace

// Fails on any name not in controls, an empty one included.
QWidget *FormLayout::control(const QString &name) const
{
    QWidget *widget = controls.value(name);
    if (!widget) {
        fail(QStringLiteral("Contrôle absent de la mise en page : %1").arg(name));
    }
    return widget;
}

// Each control's parent is looked up by name among the form and the controls already built, so the
// data must list a parent before its children. The form is registered first under its own name for
// that reason.
FormLayout buildFormLayout(QWidget *form, const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Mise en page introuvable : %1").arg(resource));
    }
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject formSpec = root.value(QLatin1String("form")).toObject();
    FormLayout layout;
    layout.caption = formSpec.value(QLatin1String("caption")).toString();
    const QString formName = formSpec.value(QLatin1String("name")).toString();
    layout.controls.insert(formName, form);
    // Form traits are set only when controlOf finds a Control for the form.
    if (Control *formControl = controlOf(form)) {
        formControl->traits.kind = ControlKind::Form;
        formControl->traits.name = formName;
        applyFont(form, formControl, formSpec.value(QLatin1String("font")));
    }
    // The form takes the design's client size before any screen scaling.
    form->resize(formSpec.value(QLatin1String("clientWidth")).toInt(),
        formSpec.value(QLatin1String("clientHeight")).toInt());
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, colourFromJson(formSpec.value(QLatin1String("colour"))));
    form->setPalette(palette);
    // Without auto-fill, the palette's Window colour would not be painted behind the controls.
    form->setAutoFillBackground(true);

    // The running index becomes creationIndex, which ScaleChildControls sorts by.
    int index = 0;
    for (const QJsonValue &value : root.value(QLatin1String("controls")).toArray()) {
        const QJsonObject design = value.toObject();
        const QString name = design.value(QLatin1String("name")).toString();
        QWidget *parent = layout.control(design.value(QLatin1String("parent")).toString());
        const QString kind = design.value(QLatin1String("kind")).toString();
        QWidget *widget = createControl(kind, parent, design);
        // Every kind createControl makes is expected to have a Control here, since its traits are
        // written at once.
        Control *control = controlOf(widget);
        control->traits.name = name;
        control->traits.creationIndex = index++;
        control->traits.tabStop = design.value(QLatin1String("tabStop")).toBool();
        widget->setObjectName(name);
        applyFont(widget, control, design.value(QLatin1String("font")));
        // Docking sets anchors on top of the control's existing ones. These are the anchors
        // ScaleChildControls checks when it decides whether to move a control sideways.
        const QString dock = design.value(QLatin1String("dock")).toString();
        if (dock == QLatin1String("top")) {
            control->traits.dock = Dock::Top;
            control->traits.anchorRight = true; // docking to the top anchors left, top and right
        } else if (dock == QLatin1String("bottom")) {
            control->traits.dock = Dock::Bottom;
            control->traits.anchorTop = false;
            control->traits.anchorRight = control->traits.anchorBottom = true;
        } else if (dock == QLatin1String("client")) {
            control->traits.dock = Dock::Client;
            control->traits.anchorRight = control->traits.anchorBottom = true;
        }
        // Without maxWidth the widget keeps Qt's default maximum.
        if (design.contains(QLatin1String("maxWidth"))) {
            widget->setMaximumWidth(design.value(QLatin1String("maxWidth")).toInt());
        }
        const QJsonArray g = design.value(QLatin1String("geometry")).toArray();
        // Geometry is x, y, width and height in design pixels, relative to the parent; a missing
        // entry reads as 0.
        widget->setGeometry(g.at(0).toInt(), g.at(1).toInt(), g.at(2).toInt(), g.at(3).toInt());
        // A control is shown unless its design says hidden.
        widget->setVisible(!design.value(QLatin1String("hidden")).toBool());
        layout.controls.insert(name, widget);
        layout.creationOrder.push_back(widget);
        if (design.value(QLatin1String("guideBar")).toBool()) {
            layout.guideBars.push_back(widget);
        }
        const QString slot = design.value(QLatin1String("slot")).toString();
        if (!slot.isEmpty()) {
            // Any slot other than "target" is a source slot.
            const Row row = slot == QLatin1String("target") ? Row::Target : Row::Source;
            layout.slotSpecs.push_back({ name, SlotRef { row, design.value(QLatin1String("index")).toInt() },
                design.value(QLatin1String("tag")).toInt(),
                design.value(QLatin1String("placeholder")).toBool() });
        }
    }
    // Stacking and docking are done once, after every control exists.
    stackWindowlessBeneath(layout.creationOrder);
    arrangeDocked(form);
    return layout;
}

// Draws a 125 × 125 square with the digit centred in white.
QImage placeholderPicture(int digit)
{
    // Sixteen-colour art in spirit: two flat colours, no smoothing.
    QImage image(125, 125, QImage::Format_RGB32);
    image.fill(QColor(0x08, 0x42, 0x84));
    QPainter painter(&image);
    QFont font = designFont(QStringLiteral("Arial"), 96, true);
    // With antialiasing off, the picture holds only the two colours.
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(digit));
    return image;
}
