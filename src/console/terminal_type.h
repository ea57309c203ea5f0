#pragma once

// Whether TERM names a terminal that can show a full screen: a known description with
// cursor addressing, not a generic one. Asked before the terminal library starts, which
// would not undo its set-up on a failure.
bool terminalTypeUsable();
