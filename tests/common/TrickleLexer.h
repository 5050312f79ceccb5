#pragma once
// A definition scanner that reads its stream three bytes at a time, so that lines never sit whole in its
// buffer and every token crosses refills: it must find what a scanner reading whole blocks finds.
#include <algorithm>
#include <cstddef>

#include "tdf/TDFLexer.h"

class TrickleLexer : public TDFLexer {
public:
    using TDFLexer::TDFLexer;

protected:
    long readInput(char *buffer, std::size_t maximum) override {
        return TDFLexer::readInput(buffer, std::min<std::size_t>(maximum, 3));
    }
};
