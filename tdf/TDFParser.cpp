#include "tdf/TDFParser.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace prospectra {

namespace {

// Whole-number part of a weight. Values beyond 32 bits (a definition may hold hundreds of digits) saturate
// instead of being undefined.
int32_t truncateWeight(double x) {
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

// Every field's name is compared with the filter's two names, and names of equal length mostly differ in
// their first byte: that byte is compared before a call to compare the rest.
[[gnu::always_inline]] inline bool sameText(std::string_view text, const std::string &wanted) {
    return text.size() == wanted.size() && (text.empty() || (text[0] == wanted[0] && text == wanted));
}

} // namespace

int TDFParser::nextToken() {
    m_lineBefore = m_lexer.lineNumber();
    const int token = m_lexer.nextToken();
    m_lineAfter = m_lexer.lineNumber();
    m_tokenText = m_lexer.tokenText();
    return token;
}

TDFParser::TDFParser(TDFLexer &lexer) : m_lexer(lexer) {}

prospectra::Error TDFParser::error(const char *message) const {
    std::string line = std::to_string(m_lineBefore) + ": " + message + " at token '";
    line.append(m_tokenText);
    line += "'";
    return prospectra::Error{{}, std::move(line)};
}

void TDFParser::header() {
    m_current.name.assign(m_lexer.text());
    m_current.weight = 0;
    m_matched = false;
    ++m_filter->examined;
}

void TDFParser::fieldName() {
    const std::string_view name = m_lexer.text();
    m_nameIsKey = sameText(name, m_filter->key);
    m_nameIsReport = sameText(name, m_filter->report);
}

void TDFParser::fieldValue(int token) {
    m_valueKind = token;
    if (token == TDFWord)
        m_wordIsValue = sameText(m_lexer.text(), m_filter->value);
    else if (token == TDFNumber && (m_nameIsKey || m_nameIsReport))
        m_number = m_lexer.number();
}

// A field's ";": WORD and NUMBER values act on the definition, TEXT and empty values do nothing.
void TDFParser::closeField() {
    const bool reportEmpty = m_filter->report.empty();
    const bool anyValue = m_filter->value.empty();
    if (m_valueKind == TDFWord) {
        if (m_nameIsKey && (anyValue || m_wordIsValue))
            m_matched = true;
        if (reportEmpty || m_nameIsReport)
            m_current.weight = 1;
    } else if (m_valueKind == TDFNumber) {
        if (m_nameIsKey && (anyValue || m_number == filterNumber()))
            m_matched = true;
        if (reportEmpty)
            m_current.weight = 1;
        if (m_nameIsReport)
            m_current.weight = truncateWeight(m_number);
    }
}

// The filter's value read as a number, once a file: most files never compare a number with it.
double TDFParser::filterNumber() {
    if (!m_filterNumberRead) {
        m_filterNumber = std::atof(m_filter->value.c_str());
        m_filterNumberRead = true;
    }
    return m_filterNumber;
}

void TDFParser::closeSection() {
    if (!m_matched)
        return;
    FeatureRecord &entry = m_database->insert(m_current.name);
    entry = m_current;
}

// One token in one state; false when the grammar cannot take it. Actions run as soon as their rule is
// complete, without reading further.
bool TDFParser::step(State &state, int token) {
    switch (state) {
    case State::File:
        if (token != TDFSection)
            return false;
        header();
        state = State::Open;
        return true;
    case State::Open:
        state = State::Body;
        return token == '{';
    case State::Body:
        if (token == '}') {
            closeSection();
            state = State::File;
            return true;
        }
        if (token != TDFWord)
            return false;
        fieldName();
        state = State::Name;
        return true;
    case State::Name:
        state = State::Equals;
        return token == '=';
    case State::Equals:
        if (token != ';' && token != TDFWord && token != TDFNumber && token != TDFText)
            return false;
        fieldValue(token);
        state = token == ';' ? State::Body : State::Value;
        return true;
    case State::Value:
        if (token != ';')
            return false;
        closeField();
        state = State::Body;
        return true;
    }
    return false;
}

prospectra::Result<void> TDFParser::parse(FeatureDatabase &database, FeatureFilter &filter) {
    m_database = &database;
    m_filter = &filter;
    m_filterNumberRead = false;
    State state = State::File;
    for (;;) {
        const int token = nextToken();
        if (token == TDFEnd && state == State::File)
            return {};
        if (!step(state, token))
            return error("parse error");
    }
}

FeatureFileParse parseFeatureFile(std::string_view bytes, FeatureDatabase &database, FeatureFilter &filter) {
    TDFLexer lexer(bytes);
    TDFParser parser(lexer);
    prospectra::Result<void> outcome = parser.parse(database, filter);
    return {lexer.suppliedSemicolons(), std::move(outcome)};
}

} // namespace prospectra
