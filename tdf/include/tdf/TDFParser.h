#pragma once
// The grammar of feature definition files and what its rules do with the filter and the database.
//
//   file    : (empty) | file section
//   section : header "{" body "}"        enters the definition when it matched
//   header  : SECTION                    starts a definition and counts it, before "{" is read
//   body    : (empty) | body field
//   field   : WORD "=" WORD ";" | WORD "=" NUMBER ";" | WORD "=" ";" | WORD "=" TEXT ";"
//
// The first token the grammar cannot take ends the parse with an error whose message is one line: the line
// number at which scanning for that token began, ": parse error at token '", its text, "'".
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "tdf/FeatureDatabase.h"
#include "tdf/FeatureFilter.h"
#include "tdf/TDFLexer.h"

namespace prospectra {

class TDFParser {
public:
    explicit TDFParser(TDFLexer &lexer);

    // Reads the whole text: raises filter.examined by one per definition, enters each definition whose
    // field `key` has the filter's value, with its weight. Fails on the first syntax error.
    prospectra::Result<void> parse(FeatureDatabase &database, FeatureFilter &filter);

private:
    enum class State { File, Open, Body, Name, Equals, Value };

    int nextToken();
    prospectra::Error error(const char *message) const;
    bool step(State &state, int token);
    void header();
    void fieldName();
    void fieldValue(int token);
    void closeField();
    void closeSection();

    TDFLexer &m_lexer;
    FeatureDatabase *m_database = nullptr;
    FeatureFilter *m_filter = nullptr;
    double filterNumber();
    double m_filterNumber = 0.0; // the filter's value read as a number, for NUMBER fields
    bool m_filterNumberRead = false;

    FeatureRecord m_current;
    bool m_matched = false;
    // The field being read, judged as its tokens arrive so that no text outlives its token.
    bool m_nameIsKey = false;
    bool m_nameIsReport = false;
    int m_valueKind = 0;
    bool m_wordIsValue = false;
    double m_number = 0.0;

    int32_t m_lineBefore = 1;
    int32_t m_lineAfter = 1;
    std::string_view m_tokenText;
};

// What one definition file's parse leaves beside the database: the ";" the lexer supplied, and the syntax
// error that ended it (its origin empty, for the caller to name the file).
struct FeatureFileParse {
    int32_t suppliedSemicolons = 0;
    prospectra::Result<void> outcome;
};

// Parses one definition file's bytes, up to their first zero byte, into `database` under `filter`. Sections
// completed before a syntax error stay.
FeatureFileParse parseFeatureFile(std::string_view bytes, FeatureDatabase &database, FeatureFilter &filter);

} // namespace prospectra
