#include "hints/table_hints.h"

#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "puzzle/game.h"
#include "solve/distance_deals.h"
#include "solve/geometry.h"

namespace kova {

namespace {

// A coded note: the mark, then the step, the job's number and count and the depth.
constexpr std::string_view kCodedNote = "kova-note:";

// Reads whole numbers parted by spaces from `text` into `numbers`, in order; false when
// one is missing. (By hand rather than with a string stream, which would bring the whole
// of the library's locale machinery into the browser's module.)
bool readNumbers(std::string_view text, std::initializer_list<int*> numbers) {
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int* number : numbers) {
        while (at != end && *at == ' ') ++at;
        const auto [next, error] = std::from_chars(at, end, *number);
        if (error != std::errc()) return false;
        at = next;
    }
    return true;
}

// The note of a step in the language of the texts.
std::string stepNote(int step, const solve::TableJob& job, int depth) {
    // TRANSLATORS: the notes of the hint panel while its tables are got ready, from column 60,
    // with "NUMEROS 1/4" or the like (and a level up to 44): at most 21 columns.
    if (step == 0) return fill(tr("cargando %s"), {tableNote(job)});
    // TRANSLATORS: the hint panel, from column 60, with "NUMEROS 1/4" or the like: at most 21 columns.
    if (step == 1) return fill(tr("tabla %s"), {tableNote(job)});
    // TRANSLATORS: the hint panel, from column 60, with "NUMEROS 1/4" and a level up to 44: at most 21 columns.
    return fill(tr("%s, nivel %s"), {tableNote(job), std::to_string(depth)});
}

}  // namespace

PanelTableEvents::PanelTableEvents(std::function<void(const std::string& note)> progress, NoteForm form)
    : progress_(std::move(progress)), form_(form) {}

void PanelTableEvents::loading(const solve::TableJob& job, const std::filesystem::path&) { note(Step::Loading, job, 0); }

void PanelTableEvents::building(const solve::TableJob& job, solve::BuildReason, const std::filesystem::path&, const std::string&) {
    note(Step::Building, job, 0);
}

void PanelTableEvents::level(const solve::TableJob& job, int depth) { note(Step::Level, job, depth); }

void PanelTableEvents::note(Step step, const solve::TableJob& job, int depth) {
    const int code = static_cast<int>(step);
    if (form_ == NoteForm::Shown) {
        progress_(stepNote(code, job, depth));
        return;
    }
    progress_(std::string(kCodedNote) + std::to_string(code) + " " + std::to_string(job.number) + " " + std::to_string(job.count) +
              " " + std::to_string(depth));
}

std::string shownTableNote(const std::string& note) {
    if (!note.starts_with(kCodedNote)) return note;
    int step = 0, depth = 0;
    solve::TableJob job;
    if (!readNumbers(std::string_view(note).substr(kCodedNote.size()), {&step, &job.number, &job.count, &depth}) ||
        step < 0 || step > 2)
        return note;
    return stepNote(step, job, depth);
}

std::string tableNote(const solve::TableJob& job) {
    if (job.count == 0) return tr("COLORES");
    if (job.count == 1) return tr("NUMEROS");
    std::string note = tr("NUMEROS");
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "text" + std::string.
    note += ' ';
    note += std::to_string(job.number);
    note += '/';
    note += std::to_string(job.count);
    return note;
}

const PuzzleSolver* TableHints::solverOf(Puzzle puzzle, Arrival& notReady) {
    PuzzleSolver& solver = solvers_[static_cast<std::size_t>(puzzle)];
    if (!solver) {
        request(puzzle);
        Arrival arrival = poll(puzzle);
        if (arrival.status == Hint::Status::Ready && !arrival.solver) arrival = {Hint::Status::Failed, tr(kNoTablesNote), {}};
        if (arrival.status != Hint::Status::Ready) {
            notReady = std::move(arrival);
            return nullptr;
        }
        solver = std::move(arrival.solver);
    }
    return &solver;
}

Hint TableHints::hintFor(Puzzle puzzle, const Board& position, const BarOffsets& offsets) {
    Arrival notReady;
    const PuzzleSolver* solver = solverOf(puzzle, notReady);
    if (!solver) return Hint{notReady.status, 0, Action::None, notReady.note};
    const std::vector<int> moves = (*solver)(stateFromBoard(position, offsets));
    return Hint{Hint::Status::Ready, static_cast<int>(moves.size()),
                moves.empty() ? Action::None : moveAction(solve::moveName(moves.front())), {}};
}

DistanceDeal TableHints::dealAt(Puzzle puzzle, int distance, RandomSource& random) {
    Arrival notReady;
    const PuzzleSolver* solver = solverOf(puzzle, notReady);
    if (!solver) return DistanceDeal{notReady.status, {}, notReady.note};
    const CrossState state = solve::stateAtDistance(puzzle, *solver, distance, random);
    return DistanceDeal{Hint::Status::Ready, Deal{puzzle, boardOf(state), offsetsOf(state.offset)}, {}};
}

}  // namespace kova
