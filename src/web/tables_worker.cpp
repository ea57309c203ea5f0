// The browser's table worker (kova-tables.js): builds the hint tables and checks stored
// ones away from the page's thread, so that keys, the blink and the title keep their
// timing; a second one, of the same module, answers the NUMEROS search over the small
// pattern table until the tables are ready (hints/search_hints.h). page/kova-tables-worker.js
// runs them, keeps the tables in IndexedDB and hands them to the page; this is their C++
// side, the solver's own code.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "hints/search_hints.h"
#include "hints/table_notes.h"
#include "puzzle/distance_deal.h"
#include "puzzle/position_index.h"
#include "solve/standard_tables.h"
#include "solve/table_cache.h"

using namespace kova;

namespace {

// The last table built, until the script has copied it out.
std::vector<std::uint8_t> built;
std::vector<std::uint8_t> builtHeader;
std::string nameText;
std::unique_ptr<solve::NumberedSolver> searcher;  // the small pattern table's, once built

const solve::TableJob& jobOf(int colours, int index) {
    static const std::vector<solve::TableJob> numbered = solve::standardTables(false);
    static const std::vector<solve::TableJob> grouped = solve::standardTables(true);
    return (colours ? grouped : numbered).at(static_cast<std::size_t>(index));
}

}  // namespace

EM_JS(void, kova_tables_note, (const char* note), { kovaTablesNote(UTF8ToString(note)); });

namespace {

// Coded: the page words them in its own language.
CodedTableEvents& notes() {
    static CodedTableEvents events([](const std::string& note) { kova_tables_note(note.c_str()); });
    return events;
}

}  // namespace

extern "C" {

// The number of tables of the puzzle (colours 0 NUMEROS, 1 COLORES), then each one's name
// and size in bytes.
EMSCRIPTEN_KEEPALIVE int kova_tables_count(int colours) {
    return static_cast<int>(solve::standardTables(colours != 0).size());
}

EMSCRIPTEN_KEEPALIVE const char* kova_tables_name(int colours, int index) {
    nameText = jobOf(colours, index).name;
    return nameText.c_str();
}

EMSCRIPTEN_KEEPALIVE double kova_tables_size(int colours, int index) {
    return static_cast<double>(solve::standardTableSize(jobOf(colours, index)));
}

// Whether `stored` (header and bytes, as kept in IndexedDB) is the sound table; the page
// shows that it is being loaded meanwhile.
EMSCRIPTEN_KEEPALIVE int kova_tables_check(int colours, int index, const std::uint8_t* stored, std::size_t size) {
    const solve::TableJob& job = jobOf(colours, index);
    notes().loading(job, {});
    return solve::isSoundStoredTable(std::span(stored, size), job.name, solve::standardTableSize(job)) ? 1 : 0;
}

// Builds a table, telling the page each level; its bytes stay at the address returned,
// and its header at kova_tables_header(), until kova_tables_release().
EMSCRIPTEN_KEEPALIVE const std::uint8_t* kova_tables_build(int colours, int index) {
    const solve::TableJob& job = jobOf(colours, index);
    notes().building(job, solve::BuildReason::NotCached, {}, {});
    built = solve::buildStandardTable(job, 1, [&job](int depth) { notes().level(job, depth); });
    builtHeader = solve::tableHeader(job.name, built);
    return built.data();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kova_tables_header() { return builtHeader.data(); }

// The length of that header: a stored table's bytes start there.
EMSCRIPTEN_KEEPALIVE int kova_tables_header_bytes() { return static_cast<int>(solve::kTableHeaderBytes); }

// Builds the small pattern table of the search, ahead of its first question; 0 when there
// is not the memory for it.
EMSCRIPTEN_KEEPALIVE int kova_tables_search_prepare() {
    try {
        if (!searcher) searcher = smallPatternSolver();
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The search of one NUMEROS position, given as its offset pair and the piece (0-based
// label) at each of its 12 slots: the moves of its first shortest solution go to `moves`
// (room for kova_tables_search_room() of them) and their number comes back; -1 when
// there is not the memory for the table.
EMSCRIPTEN_KEEPALIVE int kova_tables_search(int offset, const std::uint8_t* pieceAt, int* moves) {
    if (!kova_tables_search_prepare()) return -1;
    CrossState state;
    state.offset = offset;
    std::copy(pieceAt, pieceAt + kSlotCount, state.pieceAt.begin());
    const std::vector<int> solution = searcher->solve(state);
    std::copy(solution.begin(), solution.end(), moves);
    return static_cast<int>(solution.size());
}

EMSCRIPTEN_KEEPALIVE int kova_tables_search_room() { return kNumberedGodsNumber; }

EMSCRIPTEN_KEEPALIVE void kova_tables_release() {
    std::vector<std::uint8_t>().swap(built);
    builtHeader.clear();
}

}  // extern "C"
