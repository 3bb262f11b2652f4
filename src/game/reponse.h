// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

class PictureBox;
class Panel;
class QTimer;

// The verdict window: a face for the last check, shown modally, closed by the next tick of a timer
// that runs from creation on and is never restarted, so a face stays between 0 and one interval. Shown at
// the same exact place on a bare X server, under a window manager and on Wayland (see the constructor).
class TReponse : public QDialog
{
public:
    explicit TReponse(int intervalMs = 3500, QWidget *parent = nullptr);

    // Shows the window modally over `main` until the next tick, then gives `main` the keyboard back on
    // the control that had it. Placed at its first showing only.
    void showModalOver(QWidget *main);
    void setVerdict(int verdict);
    int verdict() const;

    void FormActivate();
    void Timer1Timer();

    Panel *Commentaire = nullptr;
    PictureBox *bien = nullptr;
    PictureBox *bof = nullptr;
    PictureBox *mal = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override { } // Escape and close requests do nothing: only the timer closes it

private:
    // Shows one face, decoding its picture the first time: start-up does not wait for all three.
    void showFace(PictureBox *face);

    QHash<const PictureBox *, QString> m_faceResources;
    bool m_placed = false;
    int m_verdict = 0;
};
