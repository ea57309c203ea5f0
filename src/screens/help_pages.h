#pragma once

#include "console/input_event.h"
#include "console/pointer_clicks.h"
#include "console/text_screen.h"
#include "state/screen_state.h"

namespace kova {

inline constexpr int kHelpPageCount = 5;

// What an input means to a help page: Enter, or a click on the footer's continue text,
// turns the page; Esc, or a click on its cancel text, ends the help; all else is ignored.
enum class HelpCommand : unsigned char { Ignore, Continue, Cancel };

// Where the help stands: the page being shown (1..kHelpPageCount) and what ended the last
// page (Continue or Cancel).
struct HelpState {
    int helpPage = 1;
    HelpCommand helpCommand = HelpCommand::Ignore;
};

// AYUDA: the five help pages on the 80-column screen, light grey on blue. Enter turns
// the page (after the last one the pages start over), Esc returns, leaving the last
// page on the screen; every other key is ignored. Each page stands in `state` as it is shown.
void showHelp(TextScreen& screen, ScreenState& state);

// Clears the screen and draws the frame, the name and credits lines, and on page 1 the
// contact lines.
void drawHelpHeader(TextScreen& screen, int helpPage);

// Draws the footer with the page counter, waits for Continue or Cancel (into
// `helpCommand`), throws away the keys typed after it and moves `helpPage` on by one.
void helpFooter(TextScreen& screen, HelpState& help);

// The command of a click on the footer: Continue on the continue text, Cancel on the
// cancel text (pressed and released there), Ignore elsewhere.
HelpCommand footerClickCommand(const PointerClick& click);

}  // namespace kova
