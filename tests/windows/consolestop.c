/* consolestop PROGRAM [ARGUMENT...]
 * Starts PROGRAM on a console it shares with it, its standard output through a pipe, and passes the output
 * on. Once the first line has come (the program is under way, its own handlers installed), it presses
 * Ctrl+C on the console, as a user would, then waits and ends with the program's exit code. Built with the
 * cross compiler for the Windows checks; the arguments are the test's own, so they are quoted plainly.
 * (Wine delivers no Ctrl+Break that a program generates: GenerateConsoleCtrlEvent refuses it.) */
#include <windows.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>

/* Ctrl+C goes to every process of the console, this one too: it waits for the program instead. */
static BOOL WINAPI stayOn(DWORD event) {
    (void)event;
    return TRUE;
}

int wmain(int argc, wchar_t **argv) {
    if (argc < 2) {
        fprintf(stderr, "Usage: consolestop PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    static wchar_t line[32768];
    size_t used = 0;
    for (int i = 1; i < argc; ++i) {
        int written = _snwprintf(line + used, 32768 - used, L"%s\"%s\"", i > 1 ? L" " : L"", argv[i]);
        if (written < 0) {
            fprintf(stderr, "consolestop: command line too long\n");
            return 2;
        }
        used += (size_t)written;
    }

    /* A console of its own, which the program shares: the event travels through it. Wine gives a program
     * started from a script without a terminal none that can carry one. */
    FreeConsole();
    if (!AllocConsole()) {
        fprintf(stderr, "consolestop: no console (%lu)\n", GetLastError());
        return 2;
    }

    SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
        fprintf(stderr, "consolestop: no pipe (%lu)\n", GetLastError());
        return 2;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start;
    ZeroMemory(&start, sizeof start);
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = writeEnd;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    if (!CreateProcessW(argv[1], line, NULL, NULL, TRUE, 0, NULL, NULL, &start, &process)) {
        fprintf(stderr, "consolestop: cannot start the program (%lu)\n", GetLastError());
        return 2;
    }
    CloseHandle(writeEnd);
    SetConsoleCtrlHandler(stayOn, TRUE);

    BOOL sent = FALSE;
    char buffer[4096];
    DWORD count;
    while (ReadFile(readEnd, buffer, sizeof buffer, &count, NULL) && count > 0) {
        fwrite(buffer, 1, count, stdout);
        fflush(stdout);
        if (!sent && memchr(buffer, '\n', count)) {
            sent = TRUE;
            /* Ctrl+C goes to every process of the console, as the key does. */
            if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
                fprintf(stderr, "consolestop: the event was not sent (%lu)\n", GetLastError());
        }
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    return (int)status;
}
