// Placeholder until the ncurses device lands: enough to link.
#include "console/terminal_device.h"

// Must be complete before the constructor and destructor below, since unique_ptr deletes it.
struct TerminalDevice::Impl {};

// Fails on every call: the reason goes into error and the caller gets null.
std::unique_ptr<TerminalDevice> TerminalDevice::open(std::string& error) {
    error = "el terminal no está disponible";
    return nullptr;
}
TerminalDevice::TerminalDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TerminalDevice::~TerminalDevice() { close(); }
void TerminalDevice::close() {}
void TerminalDevice::present(const TextScreen&) {}
// An empty text means no key waits.
KeyCode TerminalDevice::pollKey() { return {}; }
void TerminalDevice::beep() {}
double TerminalDevice::clockSeconds() { return 0; }
