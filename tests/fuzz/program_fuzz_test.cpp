// The whole program under random key streams from fixed seeds, in every mode: the rules of
// program_fuzzing.h after every key, then the way back to the menu and out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fuzz/program_fuzzing.h"
#include "support/temp_directory.h"

namespace kova {

namespace {

using fuzzing::ProgramRun;

std::vector<double> randomNumbers(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> numbers;
    numbers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) numbers.push_back(unit(random));
    return numbers;
}

// The menu keys that choose entry 1..4 from the first entry.
std::vector<PcKey> choose(int entry) {
    std::vector<PcKey> keys(static_cast<std::size_t>(entry - 1), kKeyDown);
    keys.push_back(kKeyEnter);
    return keys;
}

// The run of a seed, by the seed's kind:
//   0: anything, anywhere;
//   1: the same with the first game dealt solved, so that the solved banner comes up;
//   2: a long game of arrows (and steps back and forth) that fills the move history;
//   3: the study mode with its prompt, records saved to kova.txt among the keys;
//   4: the help pages, and on from there.
// Every other seed leaves the menu by FIN, the others by Esc.
ProgramRun runOfSeed(unsigned seed) {
    std::mt19937 random(seed);
    ProgramRun run;
    run.leaveByFin = seed % 2 == 1;
    switch (seed % 5) {
        case 0:
            run.randoms = randomNumbers(random, 2000);
            run.input = fuzzing::randomInput(random, 400);
            break;
        case 1:
            run.randoms = fuzzing::easyDeal();
            fuzzing::addKeys(run, choose(1 + static_cast<int>(seed / 5) % 2));  // NUMEROS or COLORES
            for (const InputEvent& input : fuzzing::randomInput(random, 300)) run.input.push_back(input);
            break;
        case 2: {
            run.randoms = randomNumbers(random, 2000);
            fuzzing::addKeys(run, choose(1 + static_cast<int>(seed / 5) % 3));  // NUMEROS, COLORES or ESTUDIO
            const std::vector<PcKey> moves = {kKeyLeft, kKeyRight, kKeyUp,
                                                kKeyDown, 'a', 's'};
            std::discrete_distribution<std::size_t> pick({10, 10, 10, 10, 1, 1});
            for (int i = 0; i < 1400; ++i) run.input.push_back(keyEvent(moves[pick(random)]));
            break;
        }
        case 3: {
            run.randoms = randomNumbers(random, 2000);
            fuzzing::addKeys(run, choose(3));
            std::uniform_int_distribution<int> percent(0, 99);
            for (const InputEvent& input : fuzzing::randomInput(random, 400)) {
                run.input.push_back(input);
                if (percent(random) < 5) run.input.push_back(keyEvent('g'));  // more prompts than by chance
            }
            break;
        }
        default:
            run.randoms = randomNumbers(random, 2000);
            fuzzing::addKeys(run, choose(4));
            for (const InputEvent& input : fuzzing::randomInput(random, 300)) run.input.push_back(input);
            break;
    }
    return run;
}

// KOVA_FUZZ_SEEDS=n runs n seeds instead of the quick 50.
unsigned seedCount() {
    const char* count = std::getenv("KOVA_FUZZ_SEEDS");
    return count ? static_cast<unsigned>(std::strtoul(count, nullptr, 10)) : 50u;
}

TEST(ProgramFuzz, RandomKeyStreamsInEveryModeKeepTheRulesAndLeaveCleanly) {
    TempDirectory scratch;
    for (unsigned seed = 1; seed <= seedCount(); ++seed)
        EXPECT_EQ(fuzzing::runProgram(runOfSeed(seed)), "") << "seed " << seed;
}

// The checks themselves catch what they are for.
TEST(ProgramFuzz, TheRecordCheckRejectsBrokenRecords) {
    const Board start = boardFromGrid(layoutsOf(Puzzle::Numbers).start);
    Board moved = start;
    BarOffsets offsets;
    applyMove(moved, offsets, kMoveLeft);
    const std::string good = buildOperatorRecord("abc", moved, kPieceStyles.fileLabels, {kMoveLeft});
    EXPECT_NO_THROW(fuzzing::checkRecordFile(good + good));

    std::string lf = good;
    lf.erase(lf.find("\r\n"), 1);
    const std::string cases[] = {
        good.substr(0, good.size() - 2),                                                   // last line without CR LF
        lf,                                                                                // a bare LF
        buildOperatorRecord("abc", start, kPieceStyles.fileLabels, {kMoveLeft}),      // picture and moves disagree
        good + "-------------------------------------\r\n",                               // a stray rule
    };
    for (const std::string& bytes : cases) EXPECT_THROW(fuzzing::checkRecordFile(bytes), fuzzing::Broken);
}

}  // namespace

}  // namespace kova
