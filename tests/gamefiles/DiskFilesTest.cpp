// Wildcard matching of the directory searches.
#include <gtest/gtest.h>

#include "gamefiles/DiskFiles.h"

// Runs a table of pattern and name pairs through wildcardMatch and compares each answer with the
// expected one, so a new rule needs only a new row.
TEST(Wildcard, MatchesWithoutRegardToCase) {
    struct Case {
        const char *pattern, *name;
        bool match;
    };
    // The pattern must cover the whole name, so "*.hpi" refuses "a.hpix"; "*" also takes nothing,
    // as in ".hpi", while "?" takes exactly one character. Case folding stops at ASCII: byte E9
    // does not match C9, though Latin-1 pairs them as one letter's two cases.
    const Case cases[] = {
        {"*.hpi", "totala1.hpi", true}, {"*.hpi", "TOTALA1.HPI", true}, {"*.hpi", "a.hpix", false},
        {"*.hpi", ".hpi", true},        {"rev31.gp3", "Rev31.GP3", true}, {"rev31.gp3", "rev31.gp", false},
        {"?.tnt", "a.tnt", true},        {"?.tnt", "ab.tnt", false},      {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},      {"", "", true},                  {"*", "", true},
        {"\xe9*", "\xe9t\xe9", true},    {"\xe9*", "\xc9t\xe9", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gamefiles::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}
