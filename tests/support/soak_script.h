// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Scripted games through a real main window: deals, drags, help and checks chosen by a seeded generator,
// with the board, the window and the journal checked against the player's own account after every step.
// Used by the long soak (bench/soak.cpp) and its short version in the tests.

#include "game/random_source.h"
#include "platform/guard.h"
#include "shell/form1.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <random>
#include <vector>

class TReponse;

namespace soak {

// The deal's generator with a fixed seed, so a failing run can be replayed; seeding from the clock is
// counted, not done.
class SeededRandom : public RandomSource
{
public:
    explicit SeededRandom(quint32 seed)
        : m_engine(seed)
    { }
    void seedFromClock() override { ++seeds; }
    int draw(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    qint64 seeds = 0;

private:
    std::mt19937 m_engine;
};

// A main window as the program makes it, with a fixed clock so the journal can be compared exactly.
FormOptions formOptions(
    const Edition &edition, QSize screen, const QString &folder, const QString &profileBase, quint32 seed);

struct Counts
{
    qint64 games = 0; // won games: each correct check deals the next
    qint64 steps = 0;
    qint64 moves = 0; // accepted drops
    qint64 refusals = 0; // drops onto a full slot, refused
    qint64 helps = 0;
    qint64 checks = 0;
};

class Player
{
public:
    // `reponse` is the window's verdict window, or null when it has none. `afterStep` runs after every step
    // (the soak lets paints happen there).
    Player(
        TForm1 &form, quint32 seed, const TReponse *reponse = nullptr, std::function<void()> afterStep = {});
    ~Player();
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    // Plays until `games` more games are won, or up to the first fault (then false).
    bool play(qint64 games);
    // Leaves with FIN and checks the profile file against the journal, byte for byte.
    bool leave(const QString &profilePath);

    const QString &fault() const { return m_fault; }
    // The profile file the journal so far should make; its size is the player's own memory.
    const QByteArray &expectedFile() const { return m_expectedFile; }
    Counts counts;

private:
    enum class Action { Move, Refused, Help, Check };

    int randomBelow(int n);
    int findSlot(const std::function<bool(int rank)> &wanted);
    void playOneGame();
    void step(Action action);
    void drop(int to, int from);
    void expectCheck();
    void readDeal();
    void fault(const char *step, const QString &what);

    // Everything a user could see or find, against the player's account.
    void verify(const char *step);
    void verifyBoard(const char *step);
    void verifyBoxes(const char *step);
    void verifyFaces(const char *step);
    void verifyJournal(const char *step);

    TForm1 &m_form;
    const TReponse *m_reponse;
    std::function<void()> m_afterStep;
    std::mt19937 m_rng;
    const int m_n;
    ErrorReporter m_previousReporter;
    QStringList m_errors;
    QString m_fault;
    QStringList m_expected; // lines the step under way should have added
    qsizetype m_checkedLines = 0; // journal lines found as expected so far
    QByteArray m_expectedFile;
    std::vector<int> m_ranks; // by slot: debut1 … then fin1 …
    std::vector<QRect> m_sizeOfRank; // top, width and height each rank was dealt with
    int m_help = 0;
    int m_verdict = VerdictNone;
    bool m_lastCheckCorrect = false;
};

} // namespace soak
