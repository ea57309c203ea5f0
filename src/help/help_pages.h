#pragma once

#include "console/key_code.h"
#include "console/key_texts.h"
#include "console/pointer_clicks.h"
#include "console/text_screen.h"

namespace kova {

inline constexpr int kHelpPageCount = 5;

// Where the help stands: the page being shown (1..kHelpPageCount) and the key that
// ended the last page (KEY_ENTER or KEY_ESC).
struct HelpState {
    int helpPage = 1;
    KeyCode helpKey;
};

// AYUDA: the five help pages on the 80-column screen, light grey on blue. Enter turns
// the page (after the last one the pages start over), Esc returns, leaving the last
// page on the screen; every other key is ignored.
void showHelp(TextScreen& screen, const KeyTexts& keys);

// Clears the screen and draws the frame, the name and credits lines, and on page 1 the
// contact lines.
void drawHelpHeader(TextScreen& screen, int helpPage);

// Draws the footer with the page counter, waits for Enter or Esc (into `helpKey`),
// throws away the keys typed after it and moves `helpPage` on by one. A click on the
// footer's continue text counts as Enter, on its cancel text as Esc.
void helpFooter(TextScreen& screen, const KeyTexts& keys, HelpState& help);

// The key a click on the footer stands for: KEY_ENTER on the continue text, KEY_ESC on
// the cancel text (pressed and released there), the empty text elsewhere.
KeyCode footerClickKey(const KeyTexts& keys, const PointerClick& click);

}  // namespace kova
