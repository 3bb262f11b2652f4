// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/hold_button.h"

#include "platform/control.h"

#include <QPainter>

HoldButton::HoldButton(const QString &text, int holdMilliseconds, QWidget *parent)
    : QAbstractButton(parent)
    , m_holdMilliseconds(holdMilliseconds)
{
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    // m_done fires once after the hold time. It stops both timers before emitting held, so the
    // fill empties again and one hold gives exactly one held signal.
    m_done.setSingleShot(true);
    m_done.setInterval(holdMilliseconds);
    // The repaint timer runs only while the button is held. Every 40 ms it redraws, so the fill
    // grows smoothly.
    m_repaint.setInterval(40);
    connect(&m_done, &QTimer::timeout, this, [this] {
        cancel();
        emit held();
    });
    connect(&m_repaint, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::pressed, this, &HoldButton::start);
    connect(this, &QAbstractButton::released, this, &HoldButton::cancel);
}

qreal HoldButton::progress() const
{
    // Progress is elapsed time over hold time, capped at 1, and 0 whenever no hold is running.
    // Held 500 ms of 2000 ms gives 0.25.
    return m_done.isActive() ? qMin(1.0, qreal(m_since.elapsed()) / m_holdMilliseconds) : 0.0;
}

void HoldButton::start()
{
    m_since.start();
    m_done.start();
    m_repaint.start();
    update();
}

void HoldButton::cancel()
{
    m_done.stop();
    m_repaint.stop();
    update();
}

void HoldButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), SystemColour::ButtonFace);
    QRect filled = rect();
    // The shadow width follows progress. A 120-pixel-wide button at 0.25 gets 30 pixels filled
    // from the left.
    filled.setWidth(qRound(width() * progress()));
    painter.fillRect(filled, SystemColour::ButtonShadow);
    painter.setPen(SystemColour::WindowText);
    painter.drawRect(frame);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
