#include "console/OverwritePrompt.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

using namespace prospectra;

namespace {

// The question is asked again until an answer it knows comes; input that ends first means no and ends the
// question's line. ("Aborted." is the run's own line, after a no.)
TEST(OverwritePrompt, AsksUntilItKnowsTheAnswer) {
    const std::string prompt = "old.tga already exists.  Overwrite? [y/n/a]: ";
    struct Case {
        const char *input;
        OverwriteAnswer answer;
        std::string console;
        std::string unread; // what the question leaves for whoever reads next
    };
    const Case cases[] = {
        {"x\ny\n", OverwriteAnswer::Yes, prompt + prompt, "\n"},
        {" Y", OverwriteAnswer::Yes, prompt, ""},
        {"n\n", OverwriteAnswer::No, prompt, "\n"},
        {"N", OverwriteAnswer::No, prompt, ""},
        {"", OverwriteAnswer::No, prompt + "\n", ""}, // no one there to consent
        {"q z", OverwriteAnswer::No, prompt + prompt + prompt + "\n", ""},
        {"a\n", OverwriteAnswer::All, prompt, "\n"},
        {"\tA", OverwriteAnswer::All, prompt, ""},
    };
    for (const Case &c : cases) {
        std::istringstream answers(c.input);
        std::ostringstream console;
        EXPECT_EQ(askOverwrite(answers, console, "old.tga"), c.answer) << "input '" << c.input << "'";
        EXPECT_EQ(console.str(), c.console) << "input '" << c.input << "'";
        answers.clear();
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(answers), {}), c.unread) << "input '" << c.input << "'";
    }
}

} // namespace
