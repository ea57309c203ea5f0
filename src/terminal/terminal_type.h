#pragma once

namespace kova {

// Whether TERM names a terminal that can show a full screen: a known description with
// cursor addressing, not a generic one. Asked before the terminal library starts, which
// would not undo its set-up on a failure.
bool terminalTypeUsable();

// Whether the terminal clears with the current background (back-colour erase) and has no
// protected-field attribute. Such a terminal is sent every blank cell as a written blank,
// marked protected (which it does not show), so that the terminal library never clears
// runs of them: some emulators, and tmux's screen capture, would otherwise see erased
// cells in their default colours rather than the PC's. Asked after the library starts.
bool terminalClearsWithBackground();

// Whether the terminal speaks the standard control sequences (its cursor is addressed by
// one), so that one it does not implement is ignored rather than shown as text, as a
// terminal of another family (a VT52, an ADM-3A) would show it. Asked after the library
// starts.
bool terminalSpeaksControlSequences();

}  // namespace kova
