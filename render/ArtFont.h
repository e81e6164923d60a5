#pragma once

#include <QFont>
#include <QStringList>

namespace vellumo {

// The face the art is shown in: "Lucida Console" where it is installed, else "DejaVu Sans
// Mono", which has every glyph of the DOS code page. The generic "monospace" alias is never
// used because on many systems it resolves to a face without those glyphs.
QFont artFont(int pointSize);

// The family artFont falls back to, also used per character for glyphs the art face lacks.
QString artFallbackFamily();

// The fixed-pitch faces asked, in this order, for a character that neither the art face nor the
// fallback family has, before the font system picks any face that has it: together they cover
// every character the charsets decode to. Hebrew and the Arabic letters of Persian and Urdu
// from "FreeMono" (fonts-freefont-ttf), Chinese, Japanese and Korean from "Noto Sans Mono CJK JP"
// (fonts-noto-cjk; its glyphs for the wide characters are one em, within their two cells), Thai
// from "Tlwg Mono" (fonts-tlwg-mono). Faces that are not installed are passed over.
QStringList artScriptFamilies();

// `font` made ready for drawing in device pixels: its size becomes whole logical pixels (a point
// size at the screen's resolution, rounded, as the font size dialog promises), then device pixels
// at `devicePixelRatio`. A family that is not installed is replaced by the fallback family, so
// the grid never comes from a proportional stand-in.
QFont artDeviceFont(const QFont& font, qreal devicePixelRatio);

} // namespace vellumo
