// Program lookup through `which`, run with an argument array.
#include "common/ProgramLocate.h"

#include "common/FileSystem.h"
#include "common/PathString.h"
#include "common/Process.h"
#include "common/StringUtil.h"
#include "common/SystemLookup.h"
#include "common/TextHelpers.h"

#include <wx/strconv.h>

namespace qrl_util {

namespace {

// Output lines of `which` run as `program`; none when it cannot start.
wxArrayString RunWhich(const wxString& program, const wxString& name)
{
    ProcessOptions options;
    options.searchPath = !program.Contains("/");
    const ProcessResult result = RunProcess({TextToSystemBytes(program), TextToSystemBytes(name)}, options);
    wxArrayString lines;
    if (!result.started)
        return lines;
    for (const std::string& line : SplitOutputLines(result.out))
        lines.Add(OutputBytesToText(line));
    return lines;
}

// Step shared by both runs: true when the first line is the answer.
bool TakeLines(const wxArrayString& lines, std::vector<std::wstring>* found, wxString& first)
{
    if (lines.empty())
        return false;
    if (!found) {
        first = lines[0];
        return true;
    }
    for (const wxString& line : lines) {
        if (!line.empty() && DirExists(line.wc_str(), true))
            AddUnique(*found, line);
    }
    return false;
}

} // namespace

wxString LocateProgram(const wxString& name, std::vector<std::wstring>* found)
{
    // A name `which` would read as an option, or one with a line break that
    // would forge an output line, names no program.
    if (name.empty() || name.StartsWith("-") || name.Contains("\n"))
        return wxString();
    wxString first;
    if (TakeLines(RunWhich("which", name), found, first))
        return first;
    const wxString which = FindWhichProgram();
    if (!which.empty() && TakeLines(RunWhich(which, name), found, first))
        return first;
    if (found && !found->empty())
        return wxString(found->front());
    return wxString();
}

wxString LocateEditorExecutable(bool addSlash)
{
    wxString path = LocateProgram("zvx", nullptr);
    return path.empty() ? path : NormalizeSlashes(path, addSlash, false);
}

wxString LocateCompareToolExecutable(bool addSlash)
{
    wxString path = LocateProgram("mrx", nullptr);
    return path.empty() ? path : NormalizeSlashes(path, addSlash, false);
}

wxString LocateProgramFolder(const wxString& name, wxArrayString* folders)
{
    std::vector<std::wstring> found;
    wxString result = NormalizeSlashes(LocateProgram(name, &found), false, false);
    if (folders) {
        folders->Clear();
        for (const std::wstring& path : found) {
            wxString folder(path);
            RemoveLastComponent(folder);
            folders->Add(folder);
        }
    }
    RemoveLastComponent(result);
    return result;
}

} // namespace qrl_util
