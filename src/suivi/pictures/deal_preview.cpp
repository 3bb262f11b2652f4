// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/deal_preview.h"

#include "platform/controls.h"
#include "platform/guard.h"
#include "shell/screen_fit.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

// Shows the learner's row of source boxes as the game builds it, so the adult sees how a picture's
// copies will be sized and cut. The constructor lays out a caption, an edition switch, a scroll
// area and a hint, then calls rebuild. rebuild has fitGameWindow make the game's window for the
// edition and screen, moves its source row into the scroll area and records the picture boxes.
// place then lays the copies out with copiesAsDealt and fills the boxes and both texts.
// setScreenSize and setEdition rebuild; setPicture only places again.
DealPreview::DealPreview(QWidget *parent)
    : QWidget(parent)
    , m_edition(Edition::fourObjects())
    , m_caption(new QLabel(this))
    , m_four(new QRadioButton(QStringLiteral("Classer des objets (&4 copies)"), this))
    , m_three(new QRadioButton(QStringLiteral("Classer 3 objets (&3 copies)"), this))
    , m_scroll(new QScrollArea(this))
    , m_hint(new QLabel(this))
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen, 650 × 500 is taken so that rebuild still has a size to fit the
    // window to.
    m_screen = screen ? screen->geometry().size() : QSize(650, 500);

    m_caption->setWordWrap(true);
    auto *editions = new QButtonGroup(this);
    editions->addButton(m_four);
    editions->addButton(m_three);
    m_four->setChecked(true);
    // Only the button being checked acts, so one switch calls setEdition once rather than once per
    // button.
    connect(m_four, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            guarded([this] { setEdition(Edition::fourObjects()); });
        }
    });
    connect(m_three, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            guarded([this] { setEdition(Edition::threeObjects()); });
        }
    });
    auto *editionRow = new QHBoxLayout;
    editionRow->addWidget(new QLabel(QStringLiteral("Jeu :"), this));
    editionRow->addWidget(m_four);
    editionRow->addWidget(m_three);
    editionRow->addStretch(1);

    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setAccessibleName(QStringLiteral("Aperçu des copies"));
    m_hint->setWordWrap(true);
    m_hint->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption);
    layout->addLayout(editionRow);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_hint);
    rebuild();
}

DealPreview::~DealPreview() = default;

void DealPreview::setScreenSize(QSize size)
{
    m_screen = size;
    rebuild();
}

void DealPreview::setEdition(const Edition &edition)
{
    m_edition = edition;
    // Editions are told apart by their object count alone: any edition with the four-object count
    // checks the four button.
    const bool four = edition.ObjectCount == Edition::fourObjects().ObjectCount;
    // Blocking the button's signals keeps its toggled handler from calling setEdition again and
    // rebuilding a second time.
    const QSignalBlocker quiet(four ? m_four : m_three);
    (four ? m_four : m_three)->setChecked(true);
    rebuild();
}

void DealPreview::setPicture(const QString &name, const QImage &picture, const QString &note, QSize fileSize)
{
    m_name = name;
    m_picture = picture;
    // An empty file size falls back to the decoded image's size, so the layout follows the file's
    // pixels whenever they are given.
    m_pictureSize = fileSize.isEmpty() ? picture.size() : fileSize;
    m_note = note;
    place();
}

// The game's window made as the game makes it, and fitted to the screen as the game fits it.
void DealPreview::rebuild()
{
    // Deleting the old window also deletes the row moved into it and its boxes, so the pointers to
    // them are cleared just after.
    if (QWidget *previous = m_scroll->takeWidget()) {
        delete previous;
    }
    m_slots.clear();
    m_slotLefts.clear();
    FittedGameWindow fitted = fitGameWindow(m_edition, m_screen);
    m_form = std::move(fitted.form);
    m_layout = std::move(fitted.layout);
    m_geometry = fitted.geometry;
    m_slots.resize(m_edition.ObjectCount);
    for (const SlotSpec &design : m_layout.slotSpecs) {
        // Only source-row boxes whose index is below the edition's count are kept, each at its
        // index, so m_slots runs in index order.
        if (design.ref.row == Row::Source && design.ref.index < m_edition.ObjectCount) {
            m_slots[design.ref.index] = m_layout.get<PictureBox>(design.name);
        }
    }
    for (PictureBox *slot : m_slots) {
        m_slotLefts.push_back(slot->x());
    }
    // The row of source boxes with its own background, as the top of the learner's screen shows it, from
    // a little before the first box to a little after the last.
    QWidget *row = m_slots.front()->parentWidget()->parentWidget();
    const int margin = 8;
    // Example: a first box at x 20 and a last one covering x 400 to 499 in a 700-wide row give
    // left 12 and right 508, a window 496 wide; both ends stay inside the row.
    const int left = std::max(0, m_slots.front()->parentWidget()->x() - margin);
    const int right = std::min(row->width(), m_slots.back()->parentWidget()->geometry().right() + 1 + margin);
    auto *window = new QWidget;
    window->setFixedSize(right - left, row->height());
    // The row leaves the game's form for this window, shifted so its left margin starts at the
    // window's edge; from now on it is deleted with the window.
    row->setParent(window);
    row->move(-left, 0);
    row->show();
    m_scroll->setWidget(window);
    // The whole row where there is room; on a small screen the list above keeps its share and the row
    // scrolls, down to three lines of it.
    const int scrollBar = m_scroll->horizontalScrollBar()->sizeHint().height();
    // Example: a 300-pixel row with 16-pixel text lines asks for 48 pixels plus the scroll bar's
    // height.
    m_scroll->setMinimumHeight(std::min(window->height(), fontMetrics().height() * 3) + scrollBar);
    place();
}

void DealPreview::place()
{
    // Recomputed on every call, with or without a picture, so copies() always matches the current
    // edition and geometry.
    m_copies = copiesAsDealt(m_pictureSize, m_edition.ObjectCount, m_geometry, m_slotLefts);
    for (int i = 0; i < int(m_slots.size()); ++i) {
        PictureBox *slot = m_slots[i];
        // With no picture the boxes are emptied but keep their last geometry, and the hint shows
        // the caller's note rather than a cut hint.
        if (m_picture.isNull()) {
            slot->setPicture({});
            continue;
        }
        // m_copies and m_slots both hold ObjectCount entries, so box i takes the copy of rank i +
        // 1.
        const PreviewCopy &copy = m_copies.at(i);
        slot->setGeometry(copy.slot);
        slot->setPicture(
            ScaledPicture::forBox(m_picture, m_pictureSize, copy.slot.size(), devicePixelRatioF()));
    }
    const QString screen = QStringLiteral("%1 × %2").arg(m_screen.width()).arg(m_screen.height());
    if (m_name.isEmpty()) {
        m_caption->setText(QStringLiteral("Aperçu : choisissez une image dans la liste pour la voir comme "
                                          "l'élève la verra sur cet écran (%1).")
                               .arg(screen));
    } else {
        m_caption->setText(QStringLiteral("Aperçu de « %1 » comme l'élève la verra sur cet écran (%2), "
                                          "ses copies de la plus petite à la plus grande :")
                               .arg(m_name, screen));
    }
    m_hint->setText(m_picture.isNull() ? m_note : cutHint(m_pictureSize, m_copies));
}

PictureBox *DealPreview::slot(int rank) const
{
    // Ranks count from 1; a rank outside 1 to ObjectCount makes at() throw std::out_of_range.
    return m_slots.at(rank - 1);
}

QWidget *DealPreview::box(int rank) const
{
    return m_slots.at(rank - 1)->parentWidget();
}

QString DealPreview::hint() const
{
    return m_hint->text();
}
