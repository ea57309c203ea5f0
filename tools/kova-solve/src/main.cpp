#include <iostream>
#include <string>
#include <vector>

#include "kova_solve/cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    kova::solve::StandardSolvers solvers(std::cerr);
    return kova::solve::runKovaSolve(args, std::cin, std::cout, std::cerr, solvers);
}
