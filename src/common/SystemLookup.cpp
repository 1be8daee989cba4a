// Small questions to the operating system.
#include "common/SystemLookup.h"

#include "common/Process.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/strconv.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Output lines of a program run with an argument array, standard error
// collected apart and not used.
wxArrayString RunForLines(const std::vector<std::string>& argv)
{
    qrl_util::ProcessOptions options;
    options.searchPath = false;
    qrl_util::ProcessResult result = qrl_util::RunProcess(argv, options);
    wxArrayString lines;
    for (const auto& line : qrl_util::SplitOutputLines(result.out))
        lines.Add(qrl_util::OutputBytesToText(line));
    return lines;
}

// The leading decimal number of a text, 0 when it has none.
long LeadingNumber(const wxString& text)
{
    const wxCharBuffer buf(text.ToAscii());
    const char* s = buf.data();
    if (!s)
        return 0;
    errno = 0;
    long value = std::strtol(s, nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

} // namespace

namespace qrl_util {

wxString FindFirstExistingFile(const wxArrayString& paths)
{
    for (const wxString& path : paths) {
        if (!path.empty() && wxFileExists(path))
            return path;
    }
    return wxString();
}

wxString FindWhichProgram()
{
    wxArrayString paths;
    paths.Add("/bin/which");
    paths.Add("/usr/bin/which");
    paths.Add("/usr/local/bin/which");
    paths.Add("/opt/bin/which");
    return FindFirstExistingFile(paths);
}

wxString FindProgramInPath(const wxString& program)
{
    // A name that `which` would read as an option is no program name.
    if (program.empty() || program.StartsWith("-"))
        return wxString();
    wxString which = FindWhichProgram();
    if (which.empty())
        return wxString();
    wxArrayString lines = RunForLines({qrl_util::TextToSystemBytes(which), qrl_util::TextToSystemBytes(program)});
    return lines.empty() ? wxString() : lines[0];
}

void ListLocales(wxArrayString& locales)
{
    locales.Clear();
    wxArrayString paths;
    paths.Add("/bin/locale");
    paths.Add("/usr/bin/locale");
    paths.Add("/usr/local/bin/locale");
    paths.Add("/opt/bin/locale");
    wxString program = FindFirstExistingFile(paths);
    if (program.empty())
        program = FindProgramInPath("locale");
    if (!program.empty()) {
        for (const wxString& line : RunForLines({qrl_util::TextToSystemBytes(program), "-a"}))
            locales.Add(line);
    }
    if (locales.empty())
        locales.Add("C");
}

wxString GetExecutablePath(bool withSeparator)
{
    char buf[4097] = {};
    ssize_t n = ::readlink("/proc/self/exe", buf, 4096);
    // A link that fills the buffer may have been cut: no folder is better
    // than a wrong one.
    if (n <= 0 || n >= 4096)
        return wxString();
    wxFileName exe(qrl_util::OutputBytesToText(std::string(buf, static_cast<size_t>(n))));
    return exe.GetPath(withSeparator ? wxPATH_GET_SEPARATOR : 0);
}

wxString GenerateUuid()
{
    const char* source = "/proc/sys/kernel/random/uuid";
    if (!wxFileExists(source))
        return wxString();
    std::ifstream in(source);
    std::string line;
    if (!in || !std::getline(in, line))
        return wxString();
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return wxString::FromAscii(line.c_str()).Upper();
}

} // namespace qrl_util

wxString BuildSortKeyOption(const wxString& startField, const wxString& endField,
                            const wxString& startChar, const wxString& endChar,
                            bool ignoreCase, bool ignoreBlanks, int sortType)
{
    const long sf = LeadingNumber(startField);
    const long ef = LeadingNumber(endField);
    const long sc = LeadingNumber(startChar);
    const long ec = LeadingNumber(endChar);
    if (sf <= 0)
        return wxString();

    // The option is built from the numbers read, not the texts given, so it
    // holds only digits, separators and ordering letters.
    wxString key = wxString::Format(" -k %ld", sf);
    if (sc > 0)
        key += wxString::Format(".%ld", sc);
    if (ignoreBlanks)
        key += "b";
    if (ef > 0 && ef >= sf) {
        key += wxString::Format(",%ld", ef);
        if (ec > 0)
            key += wxString::Format(".%ld", ec);
    }
    if (ignoreCase)
        key += "i";
    if (ignoreBlanks)
        key += "b";
    switch (sortType) {
    case 0: key += "d"; break;
    case 1: key += "n"; break;
    case 2: key += "M"; break;
    case 3: key += "V"; break;
    case 4: key += "R"; break;
    default: break;
    }
    return key;
}
