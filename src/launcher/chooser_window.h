// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classroom/learner_store.h"

#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <optional>

class HoldButton;
class QScrollArea;

// One learner's button: their pictogram, large, and their first name beneath.
class LearnerButton : public QAbstractButton
{
    Q_OBJECT

public:
    LearnerButton(const Learner &learner, QWidget *parent);

signals:
    // An arrow key, for the chooser to move the focus along its grid.
    void arrowPressed(int key);

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *) override;

private:
    Learner m_learner;
    QPixmap m_pictogram;
};

// "Qui joue ?": the full-screen chooser of the learner who plays, in the game's colours. A learner is
// chosen with the mouse, a finger or the keyboard (arrows, Tab, Enter); the adult leaves by holding the
// small "Quitter" down.
class ChooserWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ChooserWindow(const QList<Learner> &learners, int holdMilliseconds = 2000);

    // Covers the screen, with or without a window manager, and takes the keyboard.
    void showOnScreen(const QRect &screenGeometry);
    // The smallest button side in pixels: 15 mm where the screen's physical size is known, else none.
    void setMinimumButtonSide(int pixels) { m_minimumSide = pixels; }

    const QList<LearnerButton *> &buttons() const { return m_buttons; }
    HoldButton *quitButton() const { return m_quit; }

signals:
    void chosen(int index);
    void quitRequested();

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void moveFocus(LearnerButton *from, int key);

    QList<LearnerButton *> m_buttons;
    QScrollArea *m_scroll;
    QWidget *m_grid;
    HoldButton *m_quit;
    int m_columns = 1;
    int m_minimumSide = 0;
    int m_bannerHeight = 0;
    int m_barHeight = 0;
};

// Shows the chooser on the primary screen until a learner is chosen (their index) or the adult leaves.
std::optional<int> chooseLearner(const QList<Learner> &learners);
