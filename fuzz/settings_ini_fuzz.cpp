// The settings files' way into the toolkit's INI class: the repair, the
// per-file groups taken out and put back, and the toolkit's own load and
// save. Nothing may assert, the repair must leave nothing to repair, the
// file saved afterwards must need no repair, and a file the toolkit could
// already read keeps every entry.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "Generated/zvPathGroups.h"
#include "../tests/support/ConfigEntries.h"
#include "fuzz_support.h"
#include "Generated/zvSettingsRepair.h"

namespace {

std::string Saved(wxFileConfig& config)
{
    wxMemoryOutputStream out;
    config.Save(out, wxConvAuto());
    const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
    return std::string(static_cast<const char*>(buffer->GetBufferStart()), static_cast<size_t>(out.GetLength()));
}

// Plain UTF-8 text without NUL bytes, entries without a name or a key
// marked unchangeable: the
// toolkit reads such a file as the repaired one, assertions aside.
bool ToolkitReadsAlike(const SettingsRepairReport& report, const std::string& bytes)
{
    return !report.wideText && !report.invalidBytes && !report.nulBytes && !report.namelessEntries &&
           bytes.find('!') == std::string::npos && bytes.compare(0, 3, "\xEF\xBB\xBF") != 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SettingsRepairReport report;
    const std::string repaired = RepairSettingsText(bytes, &report);

    SettingsRepairReport again;
    if (RepairSettingsText(repaired, &again) != repaired || again.Changed()) {
        std::fprintf(stderr, "repair is not stable: %s\n", again.Describe().c_str());
        std::abort();
    }

    std::map<std::string, std::string> repairedEntries;
    {
        wxMemoryInputStream in(repaired.data(), repaired.size());
        wxFileConfig config(in, wxConvAuto());
        repairedEntries = zvtest::ConfigEntries(config, true);
    }
    if (ToolkitReadsAlike(report, bytes)) {
        // The unrepaired text may well assert: that is what the repair is for.
        const wxAssertHandler_t fatal = wxSetAssertHandler(nullptr);
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxFileConfig original(in, wxConvAuto());
        const std::map<std::string, std::string> originalEntries = zvtest::ConfigEntries(original, true);
        wxSetAssertHandler(fatal);
        if (originalEntries != repairedEntries) {
            std::fprintf(stderr, "entries differ: %zu before, %zu after\n", originalEntries.size(),
                         repairedEntries.size());
            std::abort();
        }
    }

    // The volatile file's way: per-file groups out, the toolkit, a change,
    // the save, the groups back in; the result needs no repair.
    zvPathGroups pathGroups;
    const std::string rest = pathGroups.Take(repaired);
    wxMemoryInputStream in(rest.data(), rest.size());
    wxFileConfig config(in, wxConvAuto());
    pathGroups.TakeFrom(config);
    config.Write(wxS("/Settings/Written"), wxS("1"));
    pathGroups.Write(wxS("File State"), wxS("2F746D70"), wxS("1,2,3"));
    std::string saved = pathGroups.Merge(Saved(config));
    KeepLeadingFeff(saved);  // as the store writes it
    SettingsRepairReport afterSave;
    RepairSettingsText(saved, &afterSave);
    if (afterSave.mergedHeaders || afterSave.duplicateKeys) {
        std::fprintf(stderr, "saved file needs repair: %s\n--- read:\n%s\n--- saved:\n%s\n", afterSave.Describe().c_str(),
                     repaired.c_str(), saved.c_str());
        std::abort();
    }
    return 0;
}
