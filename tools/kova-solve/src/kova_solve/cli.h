#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "language/language.h"
#include "solve/bfs.h"
#include "solve/geometry.h"
#include "solve/solver.h"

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

// The standard solvers (solve/standard_tables.h), with notes to `log` and the levels of
// each build to `progress`. Nothing is read before the first solve of each puzzle.
class StandardSolvers : public Solvers {
public:
    explicit StandardSolvers(std::ostream& log, TableProgress progress = {});
    std::vector<int> solve(const CrossState& state, bool colours) override;

private:
    std::ostream& log_;
    TableProgress progress_;
    std::unique_ptr<NumberedSolver> numbered_;
    std::unique_ptr<ColourSolver> colours_;
};

// The language --idioma asks for, read before the rest of the command line so that every
// message is in it.
std::optional<Language> requestedLanguage(const std::vector<std::string>& args);

// The whole command: arguments without the program name; returns the exit status.
int runKovaSolve(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                 Solvers& solvers);

}  // namespace kova::solve
