// The application log: "application.log" in the per-user logs folder.
//
// Every source file writes records the same way:
//     LogStream(__FILE__, __LINE__) << "Creating remote view." << std::endl;
//     ZV_LOG_ALWAYS << "Setting up configuration paths." << std::endl;
// A record is written when it is marked always or when the log has been
// switched on ("EnableApplicationLog"). Until the log file is set up, records
// go to standard output as "<source file>:<line> - <text>".
#pragma once

#include <cstdarg>
#include <ostream>
#include <sstream>
#include <string>

class wxString;

class LogStream {
public:
    LogStream(const char* sourceFile, int sourceLine, bool always = false);

    template <class T>
    LogStream& operator<<(const T& value)
    {
        text_ << value;
        return *this;
    }
    LogStream& operator<<(const wxString& value);   // written as UTF-8
    LogStream& operator<<(const wchar_t* value);
    LogStream& operator<<(const std::wstring& value);
    // std::endl ends the record (EndLine); other manipulators pass through.
    LogStream& operator<<(std::ostream& (*manip)(std::ostream&));

    // Writes the collected text as one line (when the record is written at
    // all) and empties the record.
    LogStream& EndLine();

    // One line from a printf-style format, cut at 511 bytes; the collected
    // text is not touched.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PrintfW(const wchar_t* format, ...);

private:
    void WriteLine(const std::string& text);

    std::stringstream text_;
    const char* file_;
    int line_;
    bool always_;
};

#define ZV_LOG LogStream(__FILE__, __LINE__, false)
#define ZV_LOG_ALWAYS LogStream(__FILE__, __LINE__, true)

// Process-wide log state, set up once by the application at start-up.
namespace qrl_util {
// Makes ~/.qrl/zvx/logs, empties or creates "application.log" there and
// writes "Application startup."; false when the folder cannot be made.
bool LogSetUp();
// Same with an explicit folder (tests, alternative configurations).
bool LogSetUpIn(const wxString& logsFolder);
// Switches writing of records that are not marked always.
void LogSetEnabled(bool enabled);
bool LogIsEnabled();
// Full path of "application.log"; empty when the folder could not be made.
wxString LogGetPath();
// Closes the file and returns to standard output (tests).
void LogReset();
// A trace entry point that does nothing.
void Trace(const wxString& label, const wxString& text, int level);
} // namespace qrl_util

// The debug writer: standard output only.
void WriteDebugLog(const char* text);

// Prints "Time in <label>: <seconds>" to standard output when destroyed.
class ScopeTimer {
public:
    explicit ScopeTimer(const char* label);
    ~ScopeTimer();
private:
    std::string label_;
    long start_;
};
