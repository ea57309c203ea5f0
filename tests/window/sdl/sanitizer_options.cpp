// The graphics and sound libraries that SDL loads keep some allocations to the end and are
// unloaded by SDL_Quit, before the leak check could even name them: these tests, which run
// SDL itself, leave leaks to the others.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's own hook, by its name
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
