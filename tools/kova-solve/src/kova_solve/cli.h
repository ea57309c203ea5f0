#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "kova_solve/bfs.h"
#include "kova_solve/geometry.h"
#include "kova_solve/solver.h"

namespace kova::solve {

// Where the command finds its shortest solutions.
class Solvers {
public:
    virtual ~Solvers() = default;
    // Moves that take a reachable `state` to the ordered cross, as few as there can be.
    virtual std::vector<int> solve(const CrossState& state, bool colours) = 0;
};

// While a table is built: its name and the distance level just completed.
using TableProgress = std::function<void(const std::string&, int)>;

// The tool's own solvers: two pattern tables of seven pieces for the numbered puzzle and
// the complete table of the grouped one, mapped from cacheDirectory() or, when a file is
// missing or damaged, built and stored there, with notes to `log` and the levels of each
// build to `progress`. Nothing is read before the first solve of each puzzle.
class StandardSolvers : public Solvers {
public:
    explicit StandardSolvers(std::ostream& log, TableProgress progress = {});
    std::vector<int> solve(const CrossState& state, bool colours) override;

private:
    LevelProgress levelsOf(const std::string& table) const;

    std::ostream& log_;
    TableProgress progress_;
    std::unique_ptr<NumberedSolver> numbered_;
    std::unique_ptr<ColourSolver> colours_;
};

// The pattern pieces (0-based labels) of the standard numbered tables.
std::vector<std::vector<std::uint8_t>> standardPatterns();

// The name of a pattern table in the cache ("patron-01-02-..." from the 0-based labels).
std::string patternTableName(const std::vector<std::uint8_t>& pieces);

// The whole command: arguments without the program name; returns the exit status.
int runKovaSolve(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                 Solvers& solvers);

}  // namespace kova::solve
