// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/deal.h"
#include "game/edition.h"
#include "shell/layout.h"
#include "suivi/pictures/copy_placement.h"

#include <QImage>
#include <QWidget>
#include <memory>

class PictureBox;
class QLabel;
class QRadioButton;
class QScrollArea;

// A picture as the learner will see it: the game's own source row, built from the edition's layout and
// fitted to the screen as the game fits it, its N copies at the deal's sizes, smallest first, drawn by
// the game's picture boxes, with a line saying what will be cut. Either edition, by a switch.
class DealPreview : public QWidget
{
public:
    explicit DealPreview(QWidget *parent = nullptr);
    ~DealPreview() override;

    // The learner's screen, in pixels; the primary screen's size until set.
    void setScreenSize(QSize size);
    QSize screenSize() const { return m_screen; }
    void setEdition(const Edition &edition);
    const Edition &edition() const { return m_edition; }
    // The picture to show and its name; a null picture empties the boxes and says why in `note`. As in
    // the game, the copies are laid out by the file's own size (empty: the picture's), whatever size the
    // picture was decoded at.
    void setPicture(
        const QString &name, const QImage &picture, const QString &note = {}, QSize fileSize = {});

    const DealGeometry &geometry() const { return m_geometry; }
    const std::vector<PreviewCopy> &copies() const { return m_copies; }
    // The picture box of the copy of a rank (1 the smallest), and the box around it.
    PictureBox *slot(int rank) const;
    QWidget *box(int rank) const;
    QString hint() const;
    QRadioButton *fourObjects() const { return m_four; }
    QRadioButton *threeObjects() const { return m_three; }

private:
    void rebuild();
    void place();

    QSize m_screen;
    Edition m_edition;
    QString m_name;
    QImage m_picture;
    QSize m_pictureSize; // the file's, by which the copies are laid out
    QString m_note;
    std::unique_ptr<QWidget> m_form; // the game's window, never shown: its source row is shown here
    FormLayout m_layout;
    DealGeometry m_geometry;
    std::vector<PictureBox *> m_slots; // by box, left to right
    std::vector<int> m_slotLefts;
    std::vector<PreviewCopy> m_copies;
    QLabel *m_caption;
    QRadioButton *m_four;
    QRadioButton *m_three;
    QScrollArea *m_scroll;
    QLabel *m_hint;
};
