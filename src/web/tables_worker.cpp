// The browser's table worker (kova-tables.js): builds the hint tables and checks stored
// ones away from the page's thread, so that keys, the blink and the title keep their
// timing. page/kova-tables-worker.js runs it, keeps the tables in IndexedDB and hands
// them to the page; this is its C++ side, the solver's own code.
#include <emscripten.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hints/table_notes.h"
#include "solve/standard_tables.h"
#include "solve/table_cache.h"

using namespace kova;

namespace {

// The last table built, until the script has copied it out.
std::vector<std::uint8_t> built;
std::vector<std::uint8_t> builtHeader;
std::string nameText;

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

EMSCRIPTEN_KEEPALIVE void kova_tables_release() {
    std::vector<std::uint8_t>().swap(built);
    builtHeader.clear();
}

}  // extern "C"
