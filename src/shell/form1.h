// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"
#include "game/edition.h"
#include "game/picture_supply.h"
#include "journal/journal.h"
#include "journal/profile_store.h"
#include "platform/control.h"
#include "platform/cursors.h"
#include "shell/layout.h"
#include "shell/screen_fit.h"

#include <QWidget>
#include <memory>
#include <optional>

class BitmapButton;
class DragController;
class KeyboardNavigation;
class Panel;
class PictureBox;
class RandomSource;
class Shape;
class TReponse;
struct DealGeometry;

// What the programs take from the system and tests replace.
struct FormOptions
{
    Edition edition = Edition::fourObjects();
    QSize screenSize; // the primary screen's size in pixels
    std::shared_ptr<RandomSource> random; // clock-seeded when empty
    std::optional<Journal> journal; // with its clock and time format; the process locale's when empty
    QString picturesFolder = PictureSupply::folderName.toString();
    std::shared_ptr<ProfileStore> profiles; // in the working directory when empty
};

// The main window: builds its layout, runs the start-up sequence, and forwards every click and drag
// to a rule over the board, then shows the board again.
class TForm1 : public QWidget, public Control
{
public:
    explicit TForm1(FormOptions options);
    ~TForm1() override;

    void setReponse(TReponse *reponse) { m_reponse = reponse; }
    // Fills the screen: its geometry, and the full-screen state where a window manager honours it (over
    // every panel); then takes the keyboard focus, Button1 focused.
    void showOnScreen(const QRect &screenGeometry, bool fullScreen = true);

    // Handlers, named as the window designer named them.
    void FormCreate();
    bool ImageDragOver(QWidget *target, QWidget *source);
    void ImageDragDrop(QWidget *target, QWidget *source);
    void BitBtn1Click();
    void FinCom();
    void AideClick();
    void RejouerClick();
    void QuitterClick();

    const Board &board() const { return m_board; }
    const Journal &journal() const { return m_journal; }
    const ScreenFit &screenFit() const { return m_fit; }
    const FormLayout &layout() const { return m_layout; }
    const DragCursors &dragCursors() const;
    QString caption() const { return m_layout.caption; }

    PictureBox *slotBox(SlotRef ref) const;
    Panel *targetBox(int index) const;
    Panel *sourceBox(int index) const;

    PictureBox *Image = nullptr;
    BitmapButton *Button1 = nullptr;
    BitmapButton *BitBtn1 = nullptr;
    BitmapButton *Rejouer = nullptr;
    BitmapButton *Quitter = nullptr;
    BitmapButton *Aide = nullptr;
    Panel *Panel1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::optional<SlotRef> slotOf(QWidget *widget) const;
    DealGeometry dealGeometry() const;
    void takeDesignBoard();
    void refreshBoard();
    void connectButton(BitmapButton *button, void (TForm1::*handler)());

    FormOptions m_options;
    Board m_board;
    Journal m_journal;
    PictureSupply m_supply;
    std::shared_ptr<RandomSource> m_random;
    std::shared_ptr<ProfileStore> m_profiles;
    ScreenFit m_fit;
    FormLayout m_layout;
    DragController *m_drag = nullptr;
    KeyboardNavigation *m_keyboard = nullptr;
    TReponse *m_reponse = nullptr;
    std::vector<PictureBox *> m_sourceSlots, m_targetSlots;
    std::vector<Panel *> m_sourceBoxes, m_targetBoxes;
};
