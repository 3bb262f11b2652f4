// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// What a profile file holds and is called, in one place: the game writes these texts and the adult's
// follow-up window reads them back, so the two cannot drift apart.

// The exact texts of the journal's events, each written by AddEvent after the time of day.
namespace JournalEvent {
inline constexpr QStringView Start = u"Début";
inline constexpr QStringView NewGame = u"Nouvelle partie";
inline constexpr QStringView Help = u"Aide";
inline constexpr QStringView Check = u"Vérification : "; // the trailing space is part of the text
inline constexpr QStringView FinalCheck = u"Vérification finale automatique";
inline constexpr QStringView End = u"Fin";
} // namespace JournalEvent

// The verdict lines, written verbatim by AddLine right after a check's event line.
namespace VerdictLine {
inline constexpr QStringView Correct = u"    correct";
inline constexpr QStringView CorrectIncomplete = u"    correct incomplet";
inline constexpr QStringView Incorrect = u"    incorrect";
inline constexpr QStringView Empty = u"    vide";
} // namespace VerdictLine

namespace ProfileFile {
// Profile files are named prefix + n + suffix, n a decimal number from 1 up without leading zeros.
inline constexpr QStringView namePrefix = u"kolVUS-profil-";
inline constexpr QStringView nameSuffix = u".txt";
// Where the game saves them, relative to its working directory.
inline constexpr QStringView folder = u"personnalisation/profil";
// Each line ends with CR LF, the last one too; the text is Windows-1252, with no byte-order mark.
inline constexpr char lineEnd[] = "\r\n";
} // namespace ProfileFile
