#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/device.h"
#include "saved/kept_game.h"
#include "saved/score_book.h"
#include "puzzle/game.h"
#include "state/screen_state.h"

namespace kova {

// Why a kept game was left where it was, neither taken up nor dropped.
enum class KeptGameRefusal {
    None,               // it was not: there was none, or another program took it up
    Unreadable,         // it cannot be read (no permission, an error of the disk)
    FolderNotWritable,  // its folder takes no change, so it could not be taken away
    Failed,             // the system refused to take it away for another reason
};

// Where a game kept at the end of the program waits for the next start: a file in the
// user's state folder in the terminal, the page's storage in the browser. Each call is
// one whole step.
class KeptGameStore {
public:
    virtual ~KeptGameStore() = default;
    // Takes the kept text away, so that no other program running at the same time takes it
    // up too; nullopt when none is kept, or when it cannot be (refusal() then says why, and
    // it is left as it was). Until setAside() or discardTaken(), the taken text may still
    // lie in a place of this program's own.
    virtual std::optional<std::string> take() = 0;
    // Why the last take() or drop() left a kept game where it was.
    virtual KeptGameRefusal refusal() const { return KeptGameRefusal::None; }
    // Removes what is kept, unread (a new start asked for).
    virtual void drop() {
        if (take()) discardTaken();
    }
    // Puts the text last taken where it is read no more but can still be looked at; the
    // name it was put under, for the notice, or empty when it could not be kept.
    virtual std::string setAside() = 0;
    // Forgets the text last taken.
    virtual void discardTaken() = 0;
    // Replaces what is kept with `text`, whole; false when it could not be kept.
    virtual bool keep(std::string_view text) = 0;
    // Removes what is kept when it is still `text`, and leaves a game kept since by another
    // program alone.
    virtual void removeIfKept(std::string_view text) = 0;
};

// The game on screen kept through a store when the program is ended in the middle of it,
// and taken up again at the next start. It reads the screen's state when it is asked to keep
// it: a game in play (ScreenState's GameShown, dealt and not solved) is kept, any other
// screen keeps none.
class GameKeeper {
public:
    explicit GameKeeper(KeptGameStore& store) : store_(store) {}

    // The game an earlier run kept, taken away from the store so that it is taken up once.
    // A damaged one, of another version or impossible is set aside; notice() then says so.
    std::optional<KeptGame> takeUp();
    // Drops a kept game unread (a new start asked for); notice() says so when it could not be.
    void dropKept();
    // One line on what went wrong with the kept game (code page 437); empty when nothing did.
    const std::string& notice() const { return notice_; }

    // The front end, when the program is ended (a signal, the page going away): keeps the
    // game in play that `state` shows, whose game is `game` and, in NUMEROS and COLORES,
    // whose moves and time played `tally` counts (on the clock of `now`); with none on
    // screen, what was kept earlier is removed instead. True when there was none, or it was
    // kept; false when it could not be.
    bool keepNow(const ScreenState& state, const Game& game, const ScoreTally& tally, Instant now);
    // The game goes on after all (the page shown again), or has left the screen: what keepNow
    // kept of it is removed, unless another program has kept a game since.
    void forgetKept();

private:
    KeptGameStore& store_;
    std::string notice_;
    std::string keptText_;  // what this program kept last, to be removed if its game goes on and ends
};

}  // namespace kova
