// The key decoding's rules on hostile input: hand-picked nasty inputs, then random byte
// streams from fixed seeds, drawn mostly from the bytes escape sequences are made of.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "fuzz/key_decoding_fuzzing.h"

namespace kova {

namespace {

TEST(KeyDecodingFuzz, NastyInputsKeepTheRules) {
    const std::string cases[] = {
        "",
        "\x1b",
        "\x1b\x1b\x1b\x1b",
        "\x1b[",
        "\x1bO",
        "\x1b[[",
        "\x1b[[\x1b",
        "\x1b[99999999999999999999A",
        "\x1b[1;2147483648A",
        "\x1b[1;-5A",
        "\x1b[;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;A",
        "\x1b[" + std::string(100, '1'),
        "\x1b[" + std::string(100, ' ') + "~",
        "\x1bO" + std::string(50, ';') + "P",
        "\x1b\x1b[1;5A\x1b\x1bOB",
        "\x1b[1;5\x1b[A",
        "\x1b[2\x7f~",
        "\x1b[<0;10;20M",
        "\x1b]0;title\x07",
        "\x1bP1$r0m\x1b\\",
        std::string("\x1b\0\x1b\0", 4),
        std::string("\x1b\xf8\x00\xd8\x00", 5),  // a surrogate code point after an Esc
        "\xf8\xff\xff\xff\x1b\xf8\x10\xff\xff",
        "KEY_F(",
        "KEY_F(2147483647)",
        "KEY_F(-1)",
        "kUP",
        "k9",
        "k",
    };
    for (const std::string& input : cases) EXPECT_EQ(fuzzing::checkKeyDecoding(input), "") << fuzzing::describe(fuzzing::charactersOf(input));
}

// A random input: mostly the bytes that CSI and SS3 sequences are built of, with some of
// everything else.
std::string randomInput(std::mt19937& random) {
    static const std::string common = "\x1b\x1b\x1b[[[OOO0123456789;;;~~~ABCDEFHPQRSZabcdjklmxy$^@:<= ?\x7f\x01\x0d";
    std::uniform_int_distribution<int> length(1, 48);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string input;
    for (int n = length(random); n > 0; --n) {
        switch (kind(random)) {
            case 0: input += static_cast<char>(byte(random)); break;
            case 1:
                input += '\xf8';  // a code point beyond Latin-1
                for (int k = 0; k < 3; ++k) input += static_cast<char>(byte(random));
                break;
            default: input += common[static_cast<std::size_t>(byte(random)) % common.size()]; break;
        }
    }
    return input;
}

TEST(KeyDecodingFuzz, RandomStreamsFromFixedSeedsKeepTheRules) {
    constexpr int kStreamsPerSeed = 5000;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        for (int i = 0; i < kStreamsPerSeed; ++i) {
            const std::string input = randomInput(random);
            const std::string broken = fuzzing::checkKeyDecoding(input);
            ASSERT_EQ(broken, "") << "seed " << seed << ", stream " << i << ": " << fuzzing::describe(fuzzing::charactersOf(input));
        }
    }
}

}  // namespace

}  // namespace kova
