#include "tdf/TDFParser.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <streambuf>

#include "console/xGeneral.h"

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

// A read-only stream over bytes that stay owned by the caller.
class ByteBuffer : public std::streambuf {
public:
    explicit ByteBuffer(std::string_view bytes) {
        char *begin = const_cast<char *>(bytes.data()); // never written: no put area, no putback
        setg(begin, begin, begin + bytes.size());
    }
};

} // namespace

int TDFParser::nextToken() {
    m_lineBefore = m_lexer.lineNumber();
    const int token = m_lexer.nextToken(m_value);
    m_lineAfter = m_lexer.lineNumber();
    m_tokenText = m_lexer.tokenText();
    return token;
}

void TDFParser::error(const char *message) {
    ++m_errors;
    std::cerr << m_lineBefore << ": " << message << " at token '" << m_tokenText << "'" << std::endl;
}

void TDFParser::header() {
    m_current.name = std::move(m_value.text);
    m_current.weight = 0;
    m_matched = false;
    ++m_filter->examined;
}

void TDFParser::wordField(const std::string &name, const std::string &text) {
    if (name == m_filter->key && (m_filter->value.empty() || text == m_filter->value))
        m_matched = true;
    if (m_filter->report.empty() || name == m_filter->report)
        m_current.weight = 1;
}

void TDFParser::numberField(const std::string &name, double number) {
    if (name == m_filter->key && (m_filter->value.empty() || number == m_filterNumber))
        m_matched = true;
    if (m_filter->report.empty())
        m_current.weight = 1;
    if (name == m_filter->report)
        m_current.weight = truncateWeight(number);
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
        m_fieldName = std::move(m_value.text);
        state = State::Name;
        return token == TDFWord;
    case State::Name:
        state = State::Equals;
        return token == '=';
    case State::Equals:
        m_valueKind = token;
        m_fieldText = std::move(m_value.text);
        state = token == ';' ? State::Body : State::Value;
        return token == ';' || token == TDFWord || token == TDFNumber || token == TDFText;
    case State::Value:
        if (token != ';')
            return false;
        if (m_valueKind == TDFWord)
            wordField(m_fieldName, m_fieldText);
        else if (m_valueKind == TDFNumber)
            numberField(m_fieldName, m_value.number);
        state = State::Body;
        return true;
    }
    return false;
}

int TDFParser::parse(FeatureDatabase &database, FeatureFilter &filter) {
    m_database = &database;
    m_filter = &filter;
    m_filterNumber = std::atof(filter.value.c_str());
    State state = State::File;
    for (;;) {
        const int token = nextToken();
        if (token == TDFEnd && state == State::File)
            return 0;
        if (!step(state, token)) {
            error("parse error");
            return 1;
        }
    }
}

void parseFeatureFile(std::istream &input, FeatureDatabase &database, FeatureFilter &filter, bool debug) {
    TDFLexer lexer(&input, debug);
    TDFParser parser(lexer);
    if (parser.parse(database, filter) != 0)
        throw xGeneral(std::string());
}

void parseFeatureFile(std::string_view bytes, FeatureDatabase &database, FeatureFilter &filter, bool debug) {
    ByteBuffer buffer(bytes.substr(0, bytes.find('\0')));
    std::istream input(&buffer);
    parseFeatureFile(input, database, filter, debug);
}
