// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// The kinds of control the screen fitting tells apart.
enum class ControlKind { Form, Panel, PictureBox, Shape, Button, BitmapButton, Memo, Label, ComboBox };
enum class Dock { None, Top, Bottom, Client };
enum class Bevel { None, Raised, Lowered };

// What a control carries besides its geometry: the designer's settings the screen fitting and the
// docking read. Every control of ours holds one, reachable from its QWidget through controlOf().
struct ControlTraits
{
    QString name;
    ControlKind kind = ControlKind::Panel;
    Dock dock = Dock::None;
    bool ownFont = false; // false: follows its parent's font
    int fontPoints = 0; // own font's size in points, when ownFont
    bool autoSize = false; // a label sized by its text
    int penWidth = 1; // shapes' outline
    bool tabStop = false; // reached by Tab
    int creationIndex = 0; // stacking changes Qt's child order; fitting and focus follow creation
    bool anchorLeft = true, anchorTop = true, anchorRight = false, anchorBottom = false;

    // Picture boxes and shapes are drawn on their parent, beneath its windowed children.
    bool windowless() const
    {
        return kind == ControlKind::PictureBox || kind == ControlKind::Shape || kind == ControlKind::Label;
    }
};

class Control
{
public:
    virtual ~Control() = default;
    ControlTraits traits;
};

Control *controlOf(QWidget *widget);

// Colours as the designer gives them: low byte red, then green, then blue.
QColor colourFromNumber(quint32 number);
// The system colours the design uses, as this program paints them.
namespace SystemColour {
inline const QColor ButtonFace { 0xF0, 0xF0, 0xF0 };
inline const QColor ButtonHighlight { 0xFF, 0xFF, 0xFF };
inline const QColor ButtonShadow { 0xA0, 0xA0, 0xA0 };
inline const QColor WindowText { 0x00, 0x00, 0x00 };
} // namespace SystemColour

// A font of the design: family mapped to an installed look-alike, size as a pixel height.
QFont designFont(const QString &family, int pixelHeight, bool bold = false);
QString installedFamily(const QString &designFamily);
// The adult's windows, the chooser and the message boxes in one named sans-serif face on every Windows,
// Wine's included; nothing changes elsewhere. Call it once the application exists.
void useDialogFont();
// Applies a size in points to a widget's own font, as a pixel height at 96 dots per inch.
void setFontPoints(QWidget *widget, int points);
