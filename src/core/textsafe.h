#pragma once
// Text routines every window uses: the sanitisers that decide how typed text is stored, and amounts
// written in Chinese financial capitals. All are pure.

#include <QString>

namespace jxc {

// The strict sanitiser for names, notes, search keys and the login password: the ASCII signs
// ' ? % ! $ & , ( ) + - / @ ~ " become full-width look-alikes, ^ and ` are dropped.
// "O'Neil (A-1)" -> "O‘Neil （A－1）". Blanks are kept; callers trim. All three sanitisers drop the
// direction controls (U+202A-U+202E, U+2066-U+2069, U+200E, U+200F, U+061C).
QString safeSqlText(const QString& text);
// The name sanitiser: as safeSqlText, but ( ) + - / stay, since names, telephone numbers and
// addresses use them. "O'Neil (A-1)" -> "O‘Neil (A-1)".
QString safeNameText(const QString& text);
// The light sanitiser for unit and specification names: only ' ? % are replaced and ` dropped.
// "a^b`c" -> "a^bc".
QString safeBasicText(const QString& text);

// An amount, formatted "#.00" by the caller, in Chinese financial capitals:
// "100.01" -> "壹佰元零壹分", ".50" -> "伍角", "-35.60" -> "负叁拾伍元陆角".
// A zero amount gives "零元整"; a text that is not a plain decimal number (a sign other than a
// leading "-", several points, more than 30 places of fen) gives "". Decimals past the fen are
// dropped, not rounded.
QString moneyToCapital(const QString& amount);

}  // namespace jxc
