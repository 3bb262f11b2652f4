// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak_script.h"

#include "game/reponse.h"
#include "platform/controls.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTime>
#include <algorithm>
#include <memory>

namespace soak {
namespace {

// The clock handed to the journal in formOptions; event() writes the same time by hand, so the two
// must agree for expected lines to match the journal's stamps.
QTime fixedTime()
{
    return QTime(9, 5, 3);
}

QString event(QStringView text)
{
    // Builds one expected journal line, e.g. event(u"Aide") gives "09:05:03 - Aide".
    return QStringLiteral("09:05:03 - ") + text.toString();
}

// Slots by number: the source row, then the target row.
SlotRef refOf(int k, int n)
{
    // With n = 5, k = 3 gives (Source, 3) and k = 7 gives (Target, 2); k must lie in 0..2n-1.
    return { k < n ? Row::Source : Row::Target, k % n };
}

} // namespace

FormOptions formOptions(
    const Edition &edition, QSize screen, const QString &folder, const QString &profileBase, quint32 seed)
{
    FormOptions options;
    options.edition = edition;
    options.screenSize = screen;
    // The deal gets its own generator from the same seed, so a run's deals and the player's
    // choices replay together.
    options.random = std::make_shared<SeededRandom>(seed);
    options.journal.emplace(&fixedTime, TimeFormat());
    options.picturesFolder = folder;
    options.profiles = std::make_shared<ProfileStore>(profileBase);
    return options;
}

Player::Player(TForm1 &form, quint32 seed, const TReponse *reponse, std::function<void()> afterStep)
    : m_form(form)
    , m_reponse(reponse)
    , m_afterStep(std::move(afterStep))
    , m_rng(seed)
    , m_n(form.board().objectCount())
{
    // Any error box the program raises is collected instead of shown, and verify turns it into a
    // fault; the lambda captures this, so the destructor must put the previous reporter back.
    m_previousReporter = setErrorReporter([this](const QString &message) { m_errors << message; });
    // Start-up deals, then empties the journal and writes "Début".
    m_expected << event(u"Début");
    // The player's account starts from the board's own deal, then verify checks that account and
    // the start-up journal.
    readDeal();
    verify("start-up");
}

Player::~Player()
{
    setErrorReporter(m_previousReporter);
}

bool Player::play(qint64 games)
{
    // The goal counts from the games already won, so successive calls add up; the loop also stops
    // at the first fault.
    const qint64 goal = counts.games + games;
    while (counts.games < goal && m_fault.isEmpty()) {
        playOneGame();
    }
    return m_fault.isEmpty();
}

bool Player::leave(const QString &profilePath)
{
    if (!m_fault.isEmpty()) {
        return false;
    }
    // Leaving runs an automatic check first: its marker, the check's own lines, then "Fin", in
    // that order.
    m_expected << event(u"Vérification finale automatique");
    expectCheck();
    m_expected << event(u"Fin");
    m_form.Quitter->click();
    ++counts.steps;
    // A correct final check deals again before the window closes, so the account must follow that
    // deal.
    if (m_lastCheckCorrect) {
        readDeal();
    }
    verify("leaving");
    if (m_form.isVisible()) {
        fault("leaving", QStringLiteral("the main window is still open"));
    }
    QFile file(profilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        fault("leaving", QStringLiteral("no profile file at %1").arg(profilePath));
    } else if (file.readAll() != m_expectedFile) {
        fault("leaving", QStringLiteral("the profile file differs from the journal"));
    }
    return m_fault.isEmpty();
}

int Player::randomBelow(int n)
{
    // n must be at least 1; randomBelow(20) returns 0 to 19.
    return std::uniform_int_distribution<int>(0, n - 1)(m_rng);
}

int Player::findSlot(const std::function<bool(int rank)> &wanted)
{
    std::vector<int> found;
    for (int k = 0; k < 2 * m_n; ++k) {
        if (wanted(m_ranks[k])) {
            found.push_back(k);
        }
    }
    // Picks one matching slot uniformly over all 2n slots, or -1 when none matches.
    return found.empty() ? -1 : found[randomBelow(int(found.size()))];
}

void Player::playOneGame()
{
    // The number of games won before this game; a check that wins changes it and ends both loops.
    const qint64 won = counts.games;
    // Between 2 and 21 random steps.
    const int steps = 2 + randomBelow(20);
    for (int i = 0; i < steps && counts.games == won && m_fault.isEmpty(); ++i) {
        // Out of 100 rolls: 72 moves, 8 refused drops, 10 helps and 10 checks.
        const int roll = randomBelow(100);
        if (roll < 72) {
            step(Action::Move);
        } else if (roll < 80) {
            step(Action::Refused);
        } else if (roll < 90) {
            step(Action::Help);
        } else {
            step(Action::Check);
        }
    }
    // Then sorts the row and checks, unless a check above already won.
    for (int i = 0; i < m_n && counts.games == won && m_fault.isEmpty(); ++i) {
        const int target = m_n + i;
        if (m_ranks[target] == i + 1) {
            continue;
        }
        if (m_ranks[target] != 0) {
            drop(findSlot([](int rank) { return rank == 0; }), target);
        }
        const int wanted = i + 1;
        drop(target, findSlot([wanted](int rank) { return rank == wanted; }));
    }
    // The row is now 1..n, so this check should win.
    if (counts.games == won && m_fault.isEmpty()) {
        step(Action::Check);
    }
}

void Player::step(Action action)
{
    switch (action) {
    case Action::Move: {
        // Mostly a picture to an empty slot; now and then an empty slot, or a slot onto itself.
        const int roll = randomBelow(10);
        const int to = findSlot([](int rank) { return rank == 0; });
        const int from = roll == 0 ? to : findSlot([roll](int rank) { return roll == 1 || rank != 0; });
        drop(to, from);
        break;
    }
    case Action::Refused: {
        const int to = findSlot([](int rank) { return rank != 0; });
        const int from = randomBelow(2 * m_n);
        // The target always holds a picture here, so the form must refuse whatever is dragged over
        // it.
        if (m_form.ImageDragOver(m_form.slotBox(refOf(to, m_n)), m_form.slotBox(refOf(from, m_n)))) {
            fault("drag", QStringLiteral("a full slot accepted a drop"));
        }
        ++counts.refusals;
        ++counts.steps;
        verify("refused drop");
        break;
    }
    case Action::Help:
        m_expected << event(u"Aide");
        // Help cycles 0, 1, 2, 0; verifyBoard expects the board's level to follow, and verifyBoxes
        // ties the guide bars and target colours to it.
        m_help = (m_help + 1) % 3;
        m_form.Aide->click();
        ++counts.helps;
        ++counts.steps;
        verify("help");
        break;
    case Action::Check:
        // The expected lines are queued before the click, because the click's verify compares the
        // journal against them.
        expectCheck();
        m_form.BitBtn1->click();
        ++counts.steps;
        if (m_lastCheckCorrect) {
            // A won game deals again, which resets help and ranks.
            readDeal();
            ++counts.games;
        }
        verify("check");
        break;
    }
}

// Drags slot `from` onto the empty slot `to`, as the mouse would.
void Player::drop(int to, int from)
{
    PictureBox *target = m_form.slotBox(refOf(to, m_n));
    PictureBox *source = m_form.slotBox(refOf(from, m_n));
    if (!m_form.ImageDragOver(target, source)) {
        fault("drag", QStringLiteral("an empty slot refused a drop"));
        return;
    }
    m_form.ImageDragDrop(target, source);
    // The rank is read before its slot is cleared, so a drop of a slot onto itself leaves the
    // account unchanged.
    const int rank = m_ranks[from];
    m_ranks[from] = 0;
    m_ranks[to] = rank;
    ++counts.moves;
    ++counts.steps;
    verify("drop");
}

// The journal of a check, with the verdict by the rule the learner is taught, from the player's own
// account of the target row; a correct row deals again.
void Player::expectCheck()
{
    // Only the target row's pictures count, in order, and they must strictly rise. With n = 3, [1,
    // 0, 3] gives [1, 3]: rising but short, so "correct incomplet". [2, 3, 0] is also partial,
    // since ranks need not sit at their own positions. [0, 0, 0] gives "vide" and [2, 1, 0] gives
    // "incorrect". Only [1, 2, 3] is correct.
    m_expected << event(u"Vérification : ");
    QList<int> placed;
    for (int i = 0; i < m_n; ++i) {
        if (m_ranks[m_n + i] != 0) {
            placed << m_ranks[m_n + i];
        }
    }
    const bool increasing = std::is_sorted(placed.begin(), placed.end())
        && std::adjacent_find(placed.begin(), placed.end()) == placed.end();
    m_lastCheckCorrect = increasing && placed.size() == m_n;
    if (m_lastCheckCorrect) {
        m_expected << QStringLiteral("    correct") << event(u"Nouvelle partie");
        m_verdict = VerdictCorrect;
    } else if (increasing) {
        m_expected << (placed.isEmpty() ? QStringLiteral("    vide")
                                        : QStringLiteral("    correct incomplet"));
        m_verdict = VerdictPartial;
    } else {
        m_expected << QStringLiteral("    incorrect");
        m_verdict = VerdictWrong;
    }
    ++counts.checks;
}

// A deal has just run: its ranks are the board's, once each in the source row (checked by verify).
void Player::readDeal()
{
    // A deal fills the source row only. The target row is set empty here, and verifyBoard catches
    // any deal that puts a rank elsewhere.
    m_help = 0;
    m_ranks.assign(2 * m_n, 0);
    // Index 0 stays empty. x is left 0 so that only the top and size are compared later.
    m_sizeOfRank.assign(m_n + 1, QRect());
    for (int k = 0; k < m_n; ++k) {
        const Slot &slot = m_form.board().slot(refOf(k, m_n));
        m_ranks[k] = slot.SlotRank;
        if (slot.SlotRank >= 1 && slot.SlotRank <= m_n) {
            m_sizeOfRank[slot.SlotRank] = QRect(0, slot.top, slot.width, slot.height);
        }
    }
}

void Player::fault(const char *step, const QString &what)
{
    // Only the first fault is kept. The game number is 1-based and counts the game under way.
    if (m_fault.isEmpty()) {
        m_fault = QStringLiteral("after step %1 (%2) of game %3: %4")
                      .arg(counts.steps)
                      .arg(QLatin1String(step))
                      .arg(counts.games + 1)
                      .arg(what);
    }
}

void Player::verify(const char *step)
{
    // The hook runs first, so paints and any error boxes it causes are seen by the checks below.
    if (m_afterStep) {
        m_afterStep();
    }
    // Messages are never cleared, but only the first fault is kept anyway.
    if (!m_errors.isEmpty()) {
        fault(step, QStringLiteral("error box: %1").arg(m_errors.join(QStringLiteral(" / "))));
    }
    verifyBoard(step);
    verifyBoxes(step);
    verifyFaces(step);
    verifyJournal(step);
}

// The ranks where the player put them, each once, and the help level and verdict the player expects.
void Player::verifyBoard(const char *step)
{
    const Board &board = m_form.board();
    // Counts each rank across all 2n slots; rank 0 is counted but never checked.
    std::vector<int> seen(m_n + 1, 0);
    for (int k = 0; k < 2 * m_n; ++k) {
        const int rank = board.slot(refOf(k, m_n)).SlotRank;
        if (rank < 0 || rank > m_n) {
            fault(step, QStringLiteral("slot %1 holds rank %2").arg(k).arg(rank));
            continue;
        }
        ++seen[rank];
        if (rank != m_ranks[k]) {
            fault(step,
                QStringLiteral("slot %1 holds rank %2, the player put %3 there")
                    .arg(k)
                    .arg(rank)
                    .arg(m_ranks[k]));
        }
    }
    for (int rank = 1; rank <= m_n; ++rank) {
        if (seen[rank] != 1) {
            fault(step, QStringLiteral("rank %1 is in %2 slots").arg(rank).arg(seen[rank]));
        }
    }
    if (board.HelpLevel != m_help) {
        fault(step, QStringLiteral("help level %1, expected %2").arg(board.HelpLevel).arg(m_help));
    }
    // Before any check the player expects VerdictNone, so the board's verdict is compared only
    // once a check has run.
    if (counts.checks > 0 && board.Verdict != m_verdict) {
        fault(step, QStringLiteral("verdict %1, expected %2").arg(board.Verdict).arg(m_verdict));
    }
}

// Each slot's box where the board puts it, showing this game's picture at its rank's size or nothing, the
// guide bars and the target boxes' colours as the help level has them.
void Player::verifyBoxes(const char *step)
{
    const Board &board = m_form.board();
    for (int k = 0; k < 2 * m_n; ++k) {
        const SlotRef ref = refOf(k, m_n);
        const Slot &slot = board.slot(ref);
        const PictureBox *box = m_form.slotBox(ref);
        const int rank = slot.SlotRank;
        if (rank < 0 || rank > m_n) {
            continue; // a fault of the board already
        }
        // The box's own x is used, so only its top, width and height must match the slot.
        if (box->geometry() != QRect(box->x(), slot.top, slot.width, slot.height)) {
            fault(step, QStringLiteral("slot %1's box is not where the board puts it").arg(k));
        }
        if (rank == 0) {
            if (!box->picture().isNull() || !slot.picture.isNull()) {
                fault(step, QStringLiteral("empty slot %1 shows a picture").arg(k));
            }
            continue;
        }
        // A rank keeps the top and size it was dealt with, wherever it is moved.
        if (QRect(0, slot.top, slot.width, slot.height) != m_sizeOfRank[rank]) {
            fault(step, QStringLiteral("rank %1 lost its size or top in slot %2").arg(rank).arg(k));
        }
        const QImage &shown = box->picture().rendering();
        // The box must show the slot's own rendering of the current picture, no larger than the
        // slot.
        if (shown.isNull() || shown.cacheKey() != slot.picture.rendering().cacheKey()
            || box->picture().pictureKey() != board.currentPicture.cacheKey() || shown.width() > slot.width
            || shown.height() > slot.height) {
            fault(step, QStringLiteral("slot %1 does not show this game's picture at its size").arg(k));
        }
    }
    for (const QWidget *bar : m_form.layout().guideBars) {
        // The guide bars are hidden exactly at help level 0.
        if (bar->isHidden() != (m_help == 0)) {
            fault(step,
                QStringLiteral("a guide bar is %1 at help level %2")
                    .arg(bar->isHidden() ? "hidden" : "shown")
                    .arg(m_help));
        }
    }
    for (int i = 0; i < m_n; ++i) {
        const int rank = m_ranks[m_n + i];
        // Grey below level 2 or on an empty slot; otherwise green when the right rank sits there,
        // red when not. At level 2, position 0 holding rank 1 is green and holding rank 2 is red.
        const QColor expected = m_help < 2 || rank == 0 ? QColor(0x80, 0x80, 0x80)
            : rank == i + 1                             ? QColor(0x00, 0x80, 0x00)
                                                        : QColor(0xFF, 0x00, 0x00);
        if (m_form.targetBox(i)->colour() != expected) {
            fault(step,
                QStringLiteral("target box %1 is %2").arg(i + 1).arg(m_form.targetBox(i)->colour().name()));
        }
    }
}

// After a check, the verdict window showed the one face of the verdict and closed.
void Player::verifyFaces(const char *step)
{
    // With no verdict window, or before any check, there is no face to compare.
    if (!m_reponse || counts.checks == 0) {
        return;
    }
    const bool faces[]
        = { !m_reponse->bien->isHidden(), !m_reponse->mal->isHidden(), !m_reponse->bof->isHidden() };
    // bien stands for correct, mal for wrong and bof for partial. Exactly one face must show, it
    // must be the expected verdict, and the window must be closed.
    const int shown = faces[0] ? VerdictCorrect : faces[1] ? VerdictWrong : faces[2] ? VerdictPartial : 0;
    if (faces[0] + faces[1] + faces[2] != 1 || shown != m_verdict || m_reponse->isVisible()) {
        fault(step,
            QStringLiteral(
                "the verdict window did not show the face of verdict %1 and close (faces %2%3%4, %5)")
                .arg(m_verdict)
                .arg(int(faces[0]))
                .arg(int(faces[1]))
                .arg(int(faces[2]))
                .arg(m_reponse->isVisible() ? "still shown" : "closed"));
    }
}

// The journal grew by exactly the lines the step should add; they are then kept as file bytes only, so
// the player's own memory stays small.
void Player::verifyJournal(const char *step)
{
    const QStringList &lines = m_form.journal().lines();
    // After 10 checked lines, a help step expects 1 line, so the journal must hold exactly 11.
    if (lines.size() != m_checkedLines + m_expected.size()) {
        fault(step,
            QStringLiteral("%1 journal lines, expected %2")
                .arg(lines.size())
                .arg(m_checkedLines + m_expected.size()));
        return;
    }
    for (qsizetype i = 0; i < m_expected.size(); ++i) {
        const QString &line = lines[m_checkedLines + i];
        if (line != m_expected[i]) {
            fault(step,
                QStringLiteral("journal line %1 is \"%2\", expected \"%3\"")
                    .arg(m_checkedLines + i + 1)
                    .arg(line, m_expected[i]));
            return;
        }
        // Each accepted line becomes file bytes ending in CR LF.
        m_expectedFile += line.toLatin1() + "\r\n"; // every text of the journal is in Latin-1
    }
    // The accepted lines count as checked, so the next step compares only what it adds.
    m_checkedLines = lines.size();
    m_expected.clear();
}

} // namespace soak
