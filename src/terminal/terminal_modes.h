#pragma once

namespace kova {

// The terminal modes the program asks for beyond the library's: bracketed paste (while a
// prompt takes text) and mouse reports (while the game runs). Both are off while the
// program is stopped and once it ends, so that the shell does not inherit them.
class TerminalModes {
public:
    // Each returns whether the mode changed.
    bool setBracketedPaste(bool on);
    bool setMouseReports(bool on);
    bool bracketedPaste() const { return bracketedPaste_; }
    bool mouseReports() const { return mouseReports_; }

    // Turns the modes asked for off for a stop (`on` false) and on again after it.
    void suspend(bool on) const;

private:
    static void sendMouseReports(bool on);
    static void sendBracketedPaste(bool on);

    bool bracketedPaste_ = false;
    bool mouseReports_ = false;
};

}  // namespace kova
