// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/chooser_window.h"

#include "classroom/pictograms.h"
#include "launcher/chooser_grid.h"
#include "launcher/hold_button.h"
#include "platform/control.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

namespace {
// The game's own colours: the form, the banner and the bottom bar.
const QColor formColour = colourFromNumber(9695743);
const QColor bannerColour = colourFromNumber(13302015);
const QColor barColour = colourFromNumber(6745343);
} // namespace

// StrongFocus lets a button take focus by Tab or click, which arrow navigation and Enter rely on.
LearnerButton::LearnerButton(const Learner &learner, QWidget *parent)
    : QAbstractButton(parent)
    , m_learner(learner)
{
    setText(learner.name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(learner.name);
}

void LearnerButton::resizeEvent(QResizeEvent *)
{
    // The pictogram is rendered once per size, at 64% of the height and the screen's pixel ratio,
    // so painting only copies it.
    m_pictogram = Pictograms::render(m_learner.pictogram, qRound(height() * 0.64), devicePixelRatioF());
}

void LearnerButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        animateClick();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The window alone knows the column count, so arrows go to it instead of moving focus
        // here.
        emit arrowPressed(event->key());
        return;
    default:
        // Other keys keep the button's usual handling, Space clicking included.
        QAbstractButton::keyPressEvent(event);
    }
}

void LearnerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect face = rect();
    // The bevel grows with the button and is at least 2 pixels: a 300-pixel button gets 5.
    const int bevel = qMax(2, height() / 60);
    painter.fillRect(face, SystemColour::ButtonFace);
    // A raised bevel, sunken while pressed.
    const QColor light = isDown() ? SystemColour::ButtonShadow : SystemColour::ButtonHighlight;
    const QColor dark = isDown() ? SystemColour::ButtonHighlight : SystemColour::ButtonShadow;
    painter.fillRect(QRect(0, 0, width(), bevel), light);
    painter.fillRect(QRect(0, 0, bevel, height()), light);
    painter.fillRect(QRect(0, height() - bevel, width(), bevel), dark);
    painter.fillRect(QRect(width() - bevel, 0, bevel, height()), dark);

    // The device-independent size is used because the pixmap is rendered at the device pixel
    // ratio.
    const QSize picture = m_pictogram.deviceIndependentSize().toSize();
    painter.drawPixmap((width() - picture.width()) / 2, qRound(height() * 0.06), m_pictogram);

    // The name sits in the band from 72% of the height, inset by three bevels each side and cut
    // with an ellipsis when too wide.
    QFont font = designFont(QStringLiteral("Century Gothic"), qMax(10, qRound(height() * 0.14)), true);
    painter.setFont(font);
    painter.setPen(SystemColour::WindowText);
    const QRect nameArea(bevel * 3, qRound(height() * 0.72), width() - bevel * 6, qRound(height() * 0.24));
    painter.drawText(nameArea, Qt::AlignCenter,
        painter.fontMetrics().elidedText(text(), Qt::ElideRight, nameArea.width()));

    if (hasFocus()) {
        // A thick frame a learner sees from arm's length.
        const int pen = qMax(3, height() / 24);
        painter.setPen(QPen(SystemColour::WindowText, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // The inset keeps the whole pen stroke inside the bevel.
        const int inset = bevel + pen / 2 + 1;
        painter.drawRect(face.adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

// m_grid is created without a parent; setWidget below hands it to the scroll area.
ChooserWindow::ChooserWindow(const QList<Learner> &learners, int holdMilliseconds)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_scroll(new QScrollArea(this))
    , m_grid(new QWidget)
    , m_quit(new HoldButton(QStringLiteral("Quitter"), holdMilliseconds, this))
{
    setWindowTitle(QStringLiteral("Qui joue ?"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_grid);
    // The scroll area takes no focus, so arrow keys stay among the learner buttons.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid->setAutoFillBackground(false);
    for (int i = 0; i < learners.size(); ++i) {
        auto *button = new LearnerButton(learners.at(i), m_grid);
        // The index emitted is the learner's position in the list given, the same as its place in
        // m_buttons.
        connect(button, &QAbstractButton::clicked, this, [this, i] { emit chosen(i); });
        connect(
            button, &LearnerButton::arrowPressed, this, [this, button](int key) { moveFocus(button, key); });
        m_buttons << button;
    }
    connect(m_quit, &HoldButton::held, this, &ChooserWindow::quitRequested);
}

void ChooserWindow::showOnScreen(const QRect &screenGeometry)
{
    // With no window manager the full-screen state is only a hint: the geometry does the filling.
    setGeometry(screenGeometry);
    setWindowState(Qt::WindowFullScreen);
    show();
    // Nobody gives a window the keyboard on a bare X server: it asks for it once it is shown.
    QTimer::singleShot(0, this, [this] {
        activateWindow();
        raise();
        if (!m_buttons.isEmpty()) {
            // The first learner gets the focus, so arrows and Enter work without a mouse.
            m_buttons.first()->setFocus(Qt::ActiveWindowFocusReason);
        }
    });
}

void ChooserWindow::resizeEvent(QResizeEvent *)
{
    // The banner as tall as the game's; a bottom bar just tall enough for the small "Quitter".
    m_bannerHeight = height() * 57 / 500;
    m_barHeight = qMax(32, height() / 12);
    const QRect area(0, m_bannerHeight, width(), height() - m_bannerHeight - m_barHeight);
    // The gap is a sixtieth of the shorter side and at least 6 pixels: 1920×1080 gives 18.
    const int gap = qMax(6, qMin(width(), height()) / 60);
    const ChooserGrid grid
        = fitChooserGrid(int(m_buttons.size()), area.size(), gap, m_minimumSide, area.height() * 3 / 5);
    // Kept for moving focus up and down by one row.
    m_columns = grid.columns;
    m_scroll->setGeometry(area);
    // The content is at least as large as the viewport, so a small grid is centred and a larger
    // one scrolls.
    const QSize content = grid.size().expandedTo(m_scroll->maximumViewportSize());
    m_grid->resize(content);
    // grid.size() already counts the outer gaps, so the gap is added back after centring. Button i
    // goes to column i % columns and row i / columns: with 3 columns, button 4 is in column 1, row
    // 1.
    const int left = (m_grid->width() - grid.size().width()) / 2 + gap;
    const int top = (m_grid->height() - grid.size().height()) / 2 + gap;
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons.at(i)->setGeometry(left + (i % grid.columns) * (grid.side + gap),
            top + (i / grid.columns) * (grid.side + gap), grid.side, grid.side);
    }
    const QSize quit(qMax(80, width() / 9), m_barHeight * 2 / 3);
    m_quit->setFont(designFont(QStringLiteral("Arial"), qMax(11, quit.height() / 2)));
    m_quit->setGeometry(width() - quit.width() - gap,
        height() - m_barHeight + (m_barHeight - quit.height()) / 2, quit.width(), quit.height());
}

void ChooserWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), formColour);
    const QRect banner(0, 0, width(), m_bannerHeight);
    painter.fillRect(banner, bannerColour);
    painter.fillRect(QRect(0, height() - m_barHeight, width(), m_barHeight), barColour);
    painter.setFont(designFont(QStringLiteral("Century Gothic"), qMax(12, m_bannerHeight * 3 / 5)));
    painter.setPen(SystemColour::WindowText);
    painter.drawText(banner, Qt::AlignCenter, windowTitle());
}

void ChooserWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Closing the window counts as asking to quit, which ends chooseLearner with no choice.
    emit quitRequested();
}

void ChooserWindow::moveFocus(LearnerButton *from, int key)
{
    const int index = int(m_buttons.indexOf(from));
    int next = index;
    switch (key) {
    case Qt::Key_Left:
        next = index - 1;
        break;
    case Qt::Key_Right:
        // Right from the end of a row goes on to the start of the next, since indexes run row by
        // row.
        next = index + 1;
        break;
    case Qt::Key_Up:
        next = index - m_columns;
        break;
    case Qt::Key_Down:
        next = index + m_columns;
        break;
    }
    // A move off the grid, such as Down from button 2 of 5 in 3 columns (giving 5), leaves the
    // focus where it is.
    if (next >= 0 && next < m_buttons.size()) {
        m_buttons.at(next)->setFocus(Qt::OtherFocusReason);
        m_scroll->ensureWidgetVisible(m_buttons.at(next), 0, 0);
    }
}

std::optional<int> chooseLearner(const QList<Learner> &learners)
{
    ChooserWindow window(learners);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QSizeF millimetres = screen->physicalSize();
    // physicalSize is zero when the screen does not report it; otherwise the minimum side is 15
    // mm, e.g. 1920 pixels over 480 mm gives 60.
    if (millimetres.width() > 0) {
        window.setMinimumButtonSide(qCeil(15.0 * screen->geometry().width() / millimetres.width()));
    }
    std::optional<int> choice;
    QEventLoop loop;
    // A choice stores the index and ends the loop; a quit request ends it with choice left empty.
    QObject::connect(&window, &ChooserWindow::chosen, &loop, [&](int index) {
        choice = index;
        loop.quit();
    });
    QObject::connect(&window, &ChooserWindow::quitRequested, &loop, &QEventLoop::quit);
    window.showOnScreen(screen->geometry());
    // Blocks here in a local event loop until a learner is chosen or quitting is asked for.
    loop.exec();
    window.hide();
    return choice;
}
