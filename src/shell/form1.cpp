// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/form1.h"

#include "game/check.h"
#include "game/deal.h"
#include "game/help.h"
#include "game/moves.h"
#include "game/random_source.h"
#include "game/reponse.h"
#include "platform/controls.h"
#include "platform/drag.h"
#include "platform/guard.h"
#include "platform/keyboard.h"

#include <QEvent>

namespace {
// Only Green and Red have their own colours; Grey, and any value not listed, falls through to mid
// grey.
QColor boxColour(BoxColour colour)
{
    switch (colour) {
    case BoxColour::Green:
        return QColor(0x00, 0x80, 0x00);
    case BoxColour::Red:
        return QColor(0xFF, 0x00, 0x00);
    case BoxColour::Grey:
        break;
    }
    return QColor(0x80, 0x80, 0x80);
}

// Shows the board again however the handler it guards ends.
struct RefreshOnExit
{
    std::function<void()> refresh;
    // The destructor calls refresh, so it runs on a normal return and also while an exception
    // unwinds out of the handler.
    ~RefreshOnExit() { refresh(); }
};
} // namespace

// Relies on m_options being declared first: the board, supply and journal are built from it, and
// an injected journal is moved out of it. An empty random source or profile store is replaced by a
// default one.
TForm1::TForm1(FormOptions options)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_options(std::move(options))
    , m_board(m_options.edition)
    , m_journal(m_options.journal ? std::move(*m_options.journal) : Journal())
    , m_supply(m_options.picturesFolder)
    , m_random(m_options.random ? m_options.random : std::make_shared<ClockSeededRandom>())
    , m_profiles(m_options.profiles ? m_options.profiles : std::make_shared<ProfileStore>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(m_options.edition.title); // what the task bar shows
    m_layout = buildFormLayout(this, m_options.edition.layoutResource);
    Image = m_layout.get<PictureBox>(QStringLiteral("Image"));
    Button1 = m_layout.get<BitmapButton>(QStringLiteral("Button1"));
    BitBtn1 = m_layout.get<BitmapButton>(QStringLiteral("BitBtn1"));
    Rejouer = m_layout.get<BitmapButton>(QStringLiteral("Rejouer"));
    Quitter = m_layout.get<BitmapButton>(QStringLiteral("Quitter"));
    Aide = m_layout.get<BitmapButton>(QStringLiteral("Aide"));
    Panel1 = m_layout.get<Panel>(QStringLiteral("Panel1"));
    const int n = m_board.objectCount();
    // Both rows are sized to the board's object count before they are filled, so each slot spec
    // lands at its index; an index of n or more makes at() throw.
    m_sourceSlots.resize(n);
    m_targetSlots.resize(n);
    for (const SlotSpec &design : m_layout.slotSpecs) {
        auto *box = m_layout.get<PictureBox>(design.name);
        (design.ref.row == Row::Source ? m_sourceSlots : m_targetSlots).at(design.ref.index) = box;
    }
    for (int i = 0; i < n; ++i) {
        // Panels are numbered from 1 (Panel1, PanelFin1), while the vectors count from 0.
        m_sourceBoxes.push_back(m_layout.get<Panel>(QStringLiteral("Panel%1").arg(i + 1)));
        m_targetBoxes.push_back(m_layout.get<Panel>(QStringLiteral("PanelFin%1").arg(i + 1)));
    }

    m_drag = new DragController(
        this,
        [this](QWidget *target, QWidget *source) {
            // Starts false, so a target is refused unless ImageDragOver runs to its end and
            // returns true.
            bool accepts = false;
            guarded([&] { accepts = ImageDragOver(target, source); });
            return accepts;
        },
        [this](QWidget *target, QWidget *source) { guarded([&] { ImageDragDrop(target, source); }); });
    // Every slot of both rows can start a drag; ImageDragOver decides which drops are taken.
    for (PictureBox *box : m_sourceSlots) {
        m_drag->addSource(box);
    }
    for (PictureBox *box : m_targetSlots) {
        m_drag->addSource(box);
    }
    m_keyboard = new KeyboardNavigation(this);
    connectButton(BitBtn1, &TForm1::BitBtn1Click);
    connectButton(Quitter, &TForm1::QuitterClick);
    connectButton(Aide, &TForm1::AideClick);
    connectButton(Rejouer, &TForm1::RejouerClick);

    // The board is shown after FormCreate whether or not it finished.
    guarded([this] { FormCreate(); });
    refreshBoard();
    Button1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::connectButton(BitmapButton *button, void (TForm1::*handler)())
{
    connect(
        button, &QAbstractButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
}

void TForm1::FormCreate()
{
    // Order matters: the scale comes before the form is fitted, the design board is read from the
    // fitted controls, and the listing opens before the first deal. The journal is cleared only
    // after that deal and then starts with Start.
    DragCursors cursors;
    cursors.refused = loadResourceCursor(QStringLiteral("glisser"));
    cursors.accepted = loadResourceCursor(QStringLiteral("lacher"));
    m_drag->setCursors(cursors);
    m_fit.ComputeScreenScale(m_options.screenSize);
    m_fit.FitFormToScreen(this);
    takeDesignBoard();
    m_supply.OpenListing();
    RejouerClick();
    m_journal.ClearJournal();
    m_journal.AddEvent(JournalEvent::Start);
}

// The board as designed, read back from the controls once they are fitted to the screen.
void TForm1::takeDesignBoard()
{
    for (const SlotSpec &design : m_layout.slotSpecs) {
        const PictureBox *box = slotBox(design.ref);
        Slot &slot = m_board.slot(design.ref);
        // Takes the size and top of the box after fitting; refreshBoard later places the box from
        // these values.
        slot.width = box->width();
        slot.height = box->height();
        slot.top = box->y();
        slot.SlotRank = design.designTag;
        if (design.designPlaceholder) {
            slot.picture = ScaledPicture::forBox(placeholderPicture(design.designTag), box->size());
        }
    }
}

const DragCursors &TForm1::dragCursors() const
{
    return m_drag->cursors();
}

void TForm1::showOnScreen(const QRect &screenGeometry, bool fullScreen)
{
    // The geometry does the filling where no window manager runs; under one, the full-screen state puts
    // the window over the whole screen, above every panel (a maximized window gets the work area only).
    setGeometry(screenGeometry);
    if (fullScreen) {
        setWindowState(Qt::WindowFullScreen);
    }
    show();
    Button1->setFocus();
    // Where no window manager runs, nobody else gives the window the keyboard.
    activateWindow();
}

DealGeometry TForm1::dealGeometry() const
{
    // The deal's sizes depend on the fitted layout and on the window's device pixel ratio.
    return m_fit.dealGeometry(m_layout, devicePixelRatioF());
}

std::optional<SlotRef> TForm1::slotOf(QWidget *widget) const
{
    // Checks both rows at each index; any widget that is not a slot box, such as a panel, gives
    // nullopt.
    for (int i = 0; i < m_board.objectCount(); ++i) {
        if (widget == m_sourceSlots[i]) {
            return SlotRef { Row::Source, i };
        }
        if (widget == m_targetSlots[i]) {
            return SlotRef { Row::Target, i };
        }
    }
    return std::nullopt;
}

PictureBox *TForm1::slotBox(SlotRef ref) const
{
    return (ref.row == Row::Source ? m_sourceSlots : m_targetSlots).at(ref.index);
}

Panel *TForm1::targetBox(int index) const
{
    return m_targetBoxes.at(index);
}

Panel *TForm1::sourceBox(int index) const
{
    return m_sourceBoxes.at(index);
}

bool TForm1::ImageDragOver(QWidget *target, QWidget *)
{
    const std::optional<SlotRef> ref = slotOf(target);
    // The source is not looked at: only whether the target is a slot and whether the board takes a
    // drop there.
    return ref && acceptsDrop(m_board, *ref);
}

void TForm1::ImageDragDrop(QWidget *target, QWidget *source)
{
    const std::optional<SlotRef> to = slotOf(target);
    const std::optional<SlotRef> from = slotOf(source);
    // A drop where either end is not a slot box does nothing, not even a refresh.
    if (to && from) {
        dropOnto(m_board, *to, *from, Panel1->size());
        refreshBoard();
    }
}

void TForm1::AideClick()
{
    stepHelp(m_board, m_journal);
    refreshBoard();
}

void TForm1::RejouerClick()
{
    // Declared before the deal, so the board is shown again even when dealGame throws.
    const RefreshOnExit refresh { [this] { refreshBoard(); } };
    dealGame(m_board, m_journal, m_supply, *m_random, dealGeometry());
}

void TForm1::BitBtn1Click()
{
    m_journal.AddEvent(JournalEvent::Check);
    FinCom();
}

void TForm1::FinCom()
{
    // The verdict is stored on the board and journalled before the verdict window shows it. A
    // correct answer deals a new game only after showModalOver returns.
    const CheckResult result = judgeTargetRow(m_board);
    m_board.Verdict = result.verdict;
    m_journal.AddLine(result.journalLine);
    if (m_reponse) {
        m_reponse->setVerdict(m_board.Verdict);
        m_reponse->showModalOver(this);
    }
    if (result.correct()) {
        RejouerClick();
    }
}

void TForm1::QuitterClick()
{
    // FinalCheck is journalled, then BitBtn1Click adds Check and runs FinCom. A correct answer
    // therefore deals again before End is journalled and the journal is saved.
    m_journal.AddEvent(JournalEvent::FinalCheck);
    // A deal that fails after a correct final check must not keep the learner from leaving:
    // its error shows and leaving goes on.
    guarded([this] { BitBtn1Click(); });
    m_journal.AddEvent(JournalEvent::End);
    m_profiles->save(m_journal.fileBytes());
    close();
}

void TForm1::refreshBoard()
{
    for (SlotRef ref : m_board.allSlots()) {
        const Slot &slot = m_board.slot(ref);
        PictureBox *box = slotBox(ref);
        // The box keeps its own x; only its top and size come from the slot, and it is moved only
        // where these differ.
        const QRect geometry(box->x(), slot.top, slot.width, slot.height);
        if (box->geometry() != geometry) {
            box->setGeometry(geometry);
        }
        // Compared by the rendering's cache key, so a box that already shows that rendering is not
        // given it again.
        if (box->picture().rendering().cacheKey() != slot.picture.rendering().cacheKey()) {
            box->setPicture(slot.picture);
        }
    }
    for (int i = 0; i < m_board.objectCount(); ++i) {
        // Each target panel takes the board's colour at the same index.
        m_targetBoxes[i]->setColour(boxColour(m_board.targetBoxColours[i]));
    }
    for (QWidget *bar : m_layout.guideBars) {
        bar->setVisible(m_board.guideBarsVisible());
    }
}

void TForm1::resizeEvent(QResizeEvent *)
{
    arrangeDocked(this);
}

void TForm1::changeEvent(QEvent *event)
{
    // Only a locale change is handled here; every change event still goes on to QWidget.
    if (event->type() == QEvent::LocaleChange) {
        m_journal.reloadRegionalSettings();
    }
    QWidget::changeEvent(event);
}
