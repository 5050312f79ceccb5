#include "ProgramArgumentsPlatform.h"

#include "base/WidePath.h"

#include <windows.h>

#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

namespace prospectra {

namespace {

// Writes the program's UTF-8 to a console window as UTF-16. The C run-time's own writes to a console read
// the bytes in its locale's code page, whatever the console's is, and so show other letters.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) { setp(m_bytes, m_bytes + sizeof m_bytes); }

protected:
    int_type overflow(int_type c) override
    {
        if (!writeWhole())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return writeWhole() ? 0 : -1; }

private:
    // Writes what is held up to its last whole UTF-8 sequence; the start of one cut by the buffer's end
    // waits for the rest.
    bool writeWhole()
    {
        const size_t count = size_t(pptr() - pbase());
        size_t whole = count;
        for (size_t back = 1; back <= 3 && back <= count; ++back) {
            const auto byte = static_cast<unsigned char>(m_bytes[count - back]);
            if ((byte & 0xC0) == 0x80)
                continue;
            const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length > back)
                whole = count - back;
            break;
        }
        bool written = true;
        if (whole > 0) {
            const std::wstring wide = widePath(std::string(m_bytes, whole));
            DWORD done = 0;
            written = WriteConsoleW(m_console, wide.data(), DWORD(wide.size()), &done, nullptr) != 0;
        }
        std::memmove(m_bytes, m_bytes + whole, count - whole);
        setp(m_bytes, m_bytes + sizeof m_bytes);
        pbump(int(count - whole));
        return written;
    }

    HANDLE m_console;
    char m_bytes[4096];
};

void showOnConsole(std::ostream &stream, DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    // A file or a pipe takes the bytes as they are.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return;
    stream.flush();
    // Never freed: the streams flush into it until the very end of the process.
    stream.rdbuf(new ConsoleBuffer(handle));
}

} // namespace

void showUtf8OnConsole()
{
    SetConsoleOutputCP(CP_UTF8);
    showOnConsole(std::cout, STD_OUTPUT_HANDLE);
    showOnConsole(std::cerr, STD_ERROR_HANDLE);
}

} // namespace prospectra
