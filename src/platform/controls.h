// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/control.h"
#include "platform/scaled_picture.h"

#include <QPushButton>
#include <QWidget>

// Lays out the docked children of a container: top-docked ones from the top in creation order,
// bottom-docked ones from the bottom, and the one that fills the rest in between.
void arrangeDocked(QWidget *container);

// A coloured panel with an optional caption and a 1-pixel bevel.
class Panel : public QWidget, public Control
{
public:
    explicit Panel(QWidget *parent);
    void setColour(const QColor &colour);
    QColor colour() const { return m_colour; }
    void setBevel(Bevel outer)
    {
        m_bevel = outer;
        update();
    }
    void setCaption(const QString &caption, Qt::Alignment alignment);
    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QColor m_colour = SystemColour::ButtonFace;
    Bevel m_bevel = Bevel::Raised;
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};

// A picture box: draws its picture's rendering from the top-left corner; transparent where empty.
class PictureBox : public QWidget, public Control
{
public:
    explicit PictureBox(QWidget *parent);
    void setPicture(const ScaledPicture &picture);
    const ScaledPicture &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ScaledPicture m_picture;
};

// A filled rectangle with no outline.
class Shape : public QWidget, public Control
{
public:
    explicit Shape(QWidget *parent);
    void setBrushColour(const QColor &colour);
    QColor brushColour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_colour;
};

// A push button; with a glyph, the glyph stands left of the caption, both centred, 4 pixels apart.
// The glyph's bottom-left pixel colour is drawn transparent.
class BitmapButton : public QPushButton, public Control
{
public:
    explicit BitmapButton(QWidget *parent);
    void setGlyph(const QImage &glyph);
    const QImage &glyph() const { return m_glyph; }
    // Where the glyph and the caption are drawn, for the layout's own checks.
    QRect glyphRect() const;
    QRect captionRect() const;
    // The focus frame's outline, drawn only while the button has the focus: a dotted 1-pixel rectangle
    // in the text colour, this many pixels inside the button's edges, so inside its bevel.
    static constexpr int FocusFrameInset = 4;
    QRect focusFrameRect() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_glyph;
};

// A control that only holds a place in the layout (the journal's hidden text box).
class PlaceHolder : public QWidget, public Control
{
public:
    explicit PlaceHolder(QWidget *parent)
        : QWidget(parent)
    { }
};
