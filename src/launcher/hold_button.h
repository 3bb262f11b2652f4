// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTimer>

// A small button that acts only once held down for a while, so that a young learner does not press it by
// chance: it fills from the left as it is held, and a release before the end does nothing.
class HoldButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit HoldButton(const QString &text, int holdMilliseconds = 2000, QWidget *parent = nullptr);
    // How far the hold has come, 0 to 1.
    qreal progress() const;

signals:
    void held();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void start();
    void cancel();

    int m_holdMilliseconds;
    QTimer m_done;
    QTimer m_repaint;
    QElapsedTimer m_since;
};
