// The application font of every program of the suite: "segoeui.ttf" from
// the program directory when it is there, otherwise a free family of about
// the same width, so that the fixed widths drawn for the first still hold
// their texts.
#ifndef QPROGRAMFONT_H
#define QPROGRAMFONT_H

#include <QString>

namespace QProgramFont {

// The free family used where "segoeui.ttf" is missing; scripts/setup
// installs it (Debian package fonts-roboto-unhinted). Its average advance
// in English text is within one per cent of the original family's, where
// DejaVu Sans, the system's default, is some 14 % wider.
extern const char* const kFallbackFamily;

// Adds "<strProgramDir>/segoeui.ttf" to the font database. Found: its first
// family at point size 13 becomes the application font and the debug line
// "addApplicationFont success" is written. Missing or unreadable: the debug
// line "addApplicationFont failed", UseFallbackFamily(), and the fallback
// family at the default size becomes the application font. Returns whether
// the file was added.
bool Load(const QString& strProgramDir);

// Makes the fallback family stand in for the families the widgets name but
// the suite does not ship ("Segoe UI", "FZShuSong-Z01S", "Fangsong Ti"), so
// that style sheets naming them resolve to it rather than to whatever the
// system picks. Chinese characters come from the system's CJK family
// through the usual glyph fallback. Safe to call more than once.
void UseFallbackFamily();

} // namespace QProgramFont

#endif
