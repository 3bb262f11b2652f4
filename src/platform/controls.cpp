// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"

#include <QPainter>
#include <QStyleOptionButton>

// The header's contract is kept by two passes over the children in Qt's child order: first every
// top-docked child, then every bottom-docked one. Along the way the last visible Client-docked
// child is noted. Example: a container 300 high, a top panel 40 and a bottom panel 30 leave the
// client at y 40, height 230.
void arrangeDocked(QWidget *container)
{
    int top = 0;
    int bottom = container->height();
    const int width = container->width();
    QWidget *client = nullptr;
    const auto children = container->children();
    for (Dock pass : { Dock::Top, Dock::Bottom }) {
        for (QObject *object : children) {
            auto *widget = qobject_cast<QWidget *>(object);
            Control *control = widget ? controlOf(widget) : nullptr;
            // Hidden children and widgets that are not Controls take no space and are never moved.
            if (!control || widget->isHidden()) {
                continue;
            }
            if (control->traits.dock == Dock::Client) {
                client = widget;
            }
            if (control->traits.dock != pass) {
                continue;
            }
            const int height = widget->height();
            if (pass == Dock::Top) {
                widget->setGeometry(0, top, width, height);
                top += height;
            } else {
                bottom -= height;
                widget->setGeometry(0, bottom, width, height);
            }
        }
    }
    if (client) {
        // If the docked children overlap, the client's height is held at zero: a 50-high container
        // with 40 on top and 30 below gives -20, so 0.
        client->setGeometry(0, top, width, std::max(0, bottom - top));
    }
}

Panel::Panel(QWidget *parent)
    : QWidget(parent)
{
    traits.kind = ControlKind::Panel;
    // A panel never takes the focus, so Tab passes over it to its children.
    setFocusPolicy(Qt::NoFocus);
}

void Panel::setColour(const QColor &colour)
{
    // An unchanged colour returns at once, sparing a repaint.
    if (colour == m_colour) {
        return;
    }
    m_colour = colour;
    update();
}

void Panel::setCaption(const QString &caption, Qt::Alignment alignment)
{
    m_caption = caption;
    m_alignment = alignment;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    // Top and left edges get the light colour, right and bottom the dark; Lowered swaps the two. r
    // and b are the last column and row, e.g. 99 for a panel 100 wide.
    if (m_bevel != Bevel::None) {
        const bool raised = m_bevel == Bevel::Raised;
        const QColor light = raised ? SystemColour::ButtonHighlight : SystemColour::ButtonShadow;
        const QColor dark = raised ? SystemColour::ButtonShadow : SystemColour::ButtonHighlight;
        const int r = width() - 1;
        const int b = height() - 1;
        painter.setPen(light);
        painter.drawLine(0, 0, r, 0);
        painter.drawLine(0, 0, 0, b);
        painter.setPen(dark);
        painter.drawLine(r, 0, r, b);
        painter.drawLine(0, b, r, b);
    }
    if (!m_caption.isEmpty()) {
        painter.setPen(SystemColour::WindowText);
        painter.setFont(font());
        // Horizontal alignment comes from setCaption, vertical is always centred, on one line,
        // inset a pixel to keep off the bevel.
        painter.drawText(rect().adjusted(1, 1, -1, -1),
            int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine, m_caption);
    }
}

void Panel::resizeEvent(QResizeEvent *)
{
    // Every resize re-lays the docked children, so a client child follows the panel's new size.
    arrangeDocked(this);
}

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    traits.kind = ControlKind::PictureBox;
}

void PictureBox::setPicture(const ScaledPicture &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    // With no rendering nothing at all is painted.
    if (m_picture.rendering().isNull()) {
        return;
    }
    QPainter painter(this);
    // The rendering is drawn at its own size from the corner, not stretched to the widget.
    painter.drawImage(0, 0, m_picture.rendering());
}

Shape::Shape(QWidget *parent)
    : QWidget(parent)
{
    traits.kind = ControlKind::Shape;
}

void Shape::setBrushColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
}

BitmapButton::BitmapButton(QWidget *parent)
    : QPushButton(parent)
{
    traits.kind = ControlKind::BitmapButton;
    setFocusPolicy(Qt::StrongFocus);
}

void BitmapButton::setGlyph(const QImage &glyph)
{
    // ARGB32 lets each scan line be read and written as QRgb words with an alpha channel.
    m_glyph = glyph.convertToFormat(QImage::Format_ARGB32);
    if (!m_glyph.isNull()) {
        // The designer's convention: the colour of the bottom-left pixel is the transparent one.
        const QRgb key = m_glyph.pixel(0, m_glyph.height() - 1);
        // Only an opaque key colour is keyed out; a glyph whose corner is already transparent
        // keeps every pixel. Matching is on the whole RGBA value.
        if (qAlpha(key) == 255) {
            for (int y = 0; y < m_glyph.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(m_glyph.scanLine(y));
                for (int x = 0; x < m_glyph.width(); ++x) {
                    if (line[x] == key) {
                        line[x] = qRgba(0, 0, 0, 0);
                    }
                }
            }
        }
    }
    update();
}

static constexpr int GlyphSpacing = 4;

QRect BitmapButton::glyphRect() const
{
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
    // In logical pixels: the glyph may hold more, for a dense screen.
    const QSize glyph = m_glyph.deviceIndependentSize().toSize();
    const int glyphWidth = glyph.width();
    // The spacing counts only when both glyph and text are present. Example: glyph 16, text 40,
    // button 100 wide gives total 60, left 20.
    const int total = glyphWidth + (glyphWidth > 0 && textWidth > 0 ? GlyphSpacing : 0) + textWidth;
    const int left = (width() - total) / 2;
    return QRect(left, (height() - glyph.height()) / 2, glyphWidth, glyph.height());
}

QRect BitmapButton::captionRect() const
{
    const QRect glyph = glyphRect();
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
    // Derived from glyphRect, so the two never drift apart: with the example above, 20 + 16 = 36,
    // plus 4 puts the caption at 40.
    const int left = glyph.right() + 1 + (glyph.width() > 0 && textWidth > 0 ? GlyphSpacing : 0);
    return QRect(left, 0, textWidth, height());
}

QRect BitmapButton::focusFrameRect() const
{
    return rect().adjusted(FocusFrameInset, FocusFrameInset, -FocusFrameInset, -FocusFrameInset);
}

void BitmapButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the bevel; glyph and caption are drawn
    // here instead.
    option.text.clear();
    option.icon = QIcon();
    // The style's own focus tint is too faint to see at arm's length: the dotted frame below replaces it.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    // While pressed, glyph and caption move one pixel right and down.
    const int shift = isDown() ? 1 : 0;
    if (!m_glyph.isNull()) {
        painter.drawImage(glyphRect().topLeft() + QPoint(shift, shift), m_glyph);
    }
    const QColor textColour = palette().color(QPalette::ButtonText);
    if (!text().isEmpty()) {
        painter.setPen(textColour);
        painter.drawText(captionRect().translated(shift, shift),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }
    if (hasFocus()) {
        // A dotted 1-pixel rectangle inside the bevel, as desktop buttons draw their focus: every other
        // pixel of its outline, counted from its top-left corner, in the text colour.
        const QRect frame = focusFrameRect();
        QList<QPoint> dots;
        const auto dot = [&](int x, int y) {
            // A dot wherever the distance from the frame's top-left corner is even: (left, top)
            // gets one, (left+1, top) and (left, top+1) do not.
            if ((x - frame.left() + y - frame.top()) % 2 == 0) {
                dots << QPoint(x, y);
            }
        };
        for (int x = frame.left(); x <= frame.right(); ++x) {
            dot(x, frame.top());
            dot(x, frame.bottom());
        }
        // The side edges skip the top and bottom rows, which the loop above already covered, so no
        // corner is counted twice.
        for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
            dot(frame.left(), y);
            dot(frame.right(), y);
        }
        painter.setPen(QPen(textColour, 1));
        painter.drawPoints(dots.constData(), int(dots.size()));
    }
}
