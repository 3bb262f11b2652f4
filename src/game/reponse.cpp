// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/reponse.h"

#include "game/board.h"
#include "platform/art_picture.h"
#include "platform/controls.h"

#include <QCloseEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {
// Sized to its picture, read from the file's header; the pixels wait for the first showing.
PictureBox *facePicture(QWidget *parent, const QString &resource, QPoint position)
{
    auto *box = new PictureBox(parent);
    const QSize size = QImageReader(resource).size();
    box->setGeometry(QRect(position, size.isValid() ? size : QSize(0, 0)));
    box->hide();
    return box;
}
} // namespace

// The window is typed as a tool tip, so that it shows at the exact place over the main window everywhere:
// on X it is not managed (no window manager moves it, frames it, or stacks the full-screen main window over
// it), and on Wayland, where a client cannot place its top-level windows, it is a surface that the
// compositor places relative to its parent, the main window. It is still a modal dialog: the main window
// takes no click or key while it shows.
TReponse::TReponse(int intervalMs, QWidget *parent)
    : QDialog(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Réponse"));
    setFixedSize(318, 270);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(background);
    setAutoFillBackground(true);
    setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
    setModal(true);

    Commentaire = new Panel(this);
    Commentaire->setGeometry(3, 3, 313, 265);
    Commentaire->setColour(Qt::white);
    const auto face = [this](const QString &resource, QPoint position) {
        PictureBox *box = facePicture(Commentaire, resource, position);
        m_faceResources.insert(box, resource);
        return box;
    };
    bien = face(QStringLiteral(":/art/face_happy.png"), { 57, 35 });
    bof = face(QStringLiteral(":/art/face_neutral.png"), { 58, 38 });
    mal = face(QStringLiteral(":/art/face_sad.png"), { 61, 36 });

    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(intervalMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TReponse::setVerdict(int verdict)
{
    m_verdict = verdict;
}

int TReponse::verdict() const
{
    return m_verdict;
}

void TReponse::FormActivate()
{
    switch (m_verdict) {
    case VerdictCorrect:
        showFace(bien);
        bof->hide();
        mal->hide();
        break;
    case VerdictWrong:
        showFace(mal);
        bien->hide();
        bof->hide();
        break;
    case VerdictPartial:
        showFace(bof);
        bien->hide();
        mal->hide();
        break;
    default:
        break;
    }
}

void TReponse::showFace(PictureBox *face)
{
    if (face->picture().isNull()) {
        face->setPicture(
            ScaledPicture::atNaturalSize(artPicture(m_faceResources.value(face), face->devicePixelRatioF())));
    }
    face->show();
}

void TReponse::Timer1Timer()
{
    // Closing a hidden window changes nothing.
    if (isVisible()) {
        done(QDialog::Accepted);
    }
}

void TReponse::showModalOver(QWidget *main)
{
    if (!m_placed) {
        const QRect frame = main->frameGeometry();
        move(std::max(0, frame.left() + (frame.width() - width()) / 2),
            std::max(0, frame.top() + (frame.height() - height()) / 2));
        m_placed = true;
    }
    // Its parent, to place it against on Wayland (its surface is made at each showing, after this).
    winId();
    if (QWindow *own = windowHandle(); own && main->windowHandle()) {
        own->setTransientParent(main->windowHandle());
    }
    // Held weakly: the control may go while the window shows.
    const QPointer<QWidget> focused = main->focusWidget();
    exec();
    // The verdict window had the keyboard while it showed; once it is gone the main window takes it back,
    // on the control that had it: with no window manager nobody else would give it.
    if (main->isVisible()) {
        if (focused) {
            focused->setFocus(Qt::OtherFocusReason);
        }
        main->activateWindow();
    }
}

void TReponse::showEvent(QShowEvent *event)
{
    // Tied to the showing: with no window manager the window may never become active.
    FormActivate();
    QDialog::showEvent(event);
}

void TReponse::keyPressEvent(QKeyEvent *event)
{
    event->accept(); // no key closes the window
}

void TReponse::closeEvent(QCloseEvent *event)
{
    event->ignore(); // only the timer closes the window
}
