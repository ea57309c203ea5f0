#include <gtest/gtest.h>

#include <string>

#include "console/text_screen.h"
#include "screens/comment_prompt.h"
#include "support/program_modes.h"
#include "support/test_device.h"

namespace kova {

namespace {

// A paste is taken character by character, as if typed, up to the prompt's limit, after
// the keys typed ahead of it; pastes are accepted only meanwhile.
TEST(CommentPaste, TakenAsTypedUpToTheLimitAfterTheKeysTypedAhead) {
    TestDevice device;
    TextScreen screen(device);
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    screen.selectTextMode();
    screen.setWidth(80);

    device.pushKey('a');
    device.pushKey('b');  // typed ahead: taken in its turn
    device.pushPaste("giro\r\n" + std::string(30, 'x'));
    device.pushKeyAt(device.now() + 1.0, kKeyEnter);
    const OperatorComment comment = readOperatorComment(program);

    const std::string expected = "abgiro" + std::string(kCommentMaxLength - 6, 'x');
    EXPECT_EQ(comment.text, expected);
    EXPECT_EQ(comment.lastPromptKey, kKeyEnter);
    EXPECT_EQ(device.beeps(), 30 - (kCommentMaxLength - 6));  // each pasted character too many
    EXPECT_FALSE(device.pasteAccepted());
    EXPECT_EQ(device.keysWaiting(), 0u);
}

}  // namespace

}  // namespace kova
