#pragma once

#include <QColor>

class QWidget;

namespace FluentQt {

// Tells the Windows desktop window manager the frame's colour scheme, round corners and
// whether the Mica backdrop shows through. Does nothing on other systems (no Mica there).
void applyWindowBackdrop(QWidget *window, bool micaEnabled, bool resetFirst);
// Gives a frameless Windows window back the caption, thick-frame, minimize and maximize styles
// so snapping and the system animations keep working. Does nothing on other systems.
void applyNativeFrameStyle(QWidget *window);
// After a theme change: the backdrop again now, and once more 100 ms later with a reset first
// (the window manager sometimes keeps the old scheme). Reads the window's "micaEffectEnabled".
void reapplyWindowBackdrop(QWidget *window);
// The fill of the navigation windows and the splash screen: transparent under Mica, else dark
// (32, 32, 32) or light (249, 249, 249) by the effective theme.
QColor fluentWindowBackground(bool micaEnabled);

} // namespace FluentQt
