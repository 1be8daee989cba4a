// Fuzzes the key-mapping files (commands/zvKeyMapFiles, KeyMapTable's file
// image): the image reader with and without the upgrade of old versions, the
// image -> table -> image round trip, and the whole load of a scheme's file
// from the settings folder (shape checks, then the records or the defaults).
#include "Generated/zvConfig.h"
#include "commands/zvKeyMap.h"
#include "fuzz_support.h"

#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kRecord = 20;
constexpr size_t kEnd = 8;

void Fail(const char* what)
{
    std::fprintf(stderr, "keymap_fuzz: %s\n", what);
    std::abort();
}

std::vector<_wxKeyCommand> Rows(const KeyMapTable& table)
{
    std::vector<_wxKeyCommand> out;
    for (const KeyMapTable::BindingList::Node* n = table.GetBindings().GetFirst(); n; n = n->GetNext())
        out.push_back(n->GetData());
    return out;
}

bool Same(const std::vector<_wxKeyCommand>& a, const std::vector<_wxKeyCommand>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first || a[i].second != b[i].second || a[i].command != b[i].command)
            return false;
    return true;
}

void CheckBindings(KeyMapTable& table)
{
    for (const _wxKeyCommand& b : Rows(table)) {
        for (const KeyStroke& k : {b.first, b.second})
            if (k.alt > 1 || k.ctrl > 1 || k.shift > 1 || k.meta > 1)
                Fail("a modifier flag other than 0 or 1 was kept");
        if (b.command == 0)
            Fail("a binding of command 0 was kept");
        const _wxKeyCommand* found = table.FindByKeys(b.first, &b.second);
        if (!found || found->first != b.first || found->second != b.second)
            Fail("a binding is not found by its own keys");
        if (!table.FindByCommand(b.command))
            Fail("a binding is not found by its command");
    }
}

std::vector<uint8_t> Image(const KeyMapTable& table)
{
    wxMemoryBuffer buffer(16);
    const size_t length = table.WriteToBuffer(buffer);
    if (length != kRecord * table.GetCount() + kEnd)
        Fail("image length is not 20n + 8");
    const uint8_t* p = static_cast<const uint8_t*>(buffer.GetData());
    return std::vector<uint8_t>(p, p + length);
}

wxMemoryBuffer BufferOf(const uint8_t* data, size_t size)
{
    wxMemoryBuffer buffer(size + 1);
    if (size)
        buffer.AppendData(data, size);
    return buffer;
}

bool HasFileShape(const uint8_t* data, size_t size)
{
    static const uint8_t kMarker[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    return size > 0 && size <= kMaxKeyMappingFileSize && size % kRecord == kEnd &&
           std::memcmp(data + size - kEnd, kMarker, 4) == 0;
}

std::string g_folder;
std::string g_file;

// The key-mapping file and its folder go when the run ends.
void RemoveInputFile()
{
    std::remove(g_file.c_str());
    rmdir(g_folder.c_str());
}

std::vector<_wxKeyCommand> g_defaults;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    wxLog::EnableLogging(false);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zvx-keymap-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        Fail("no temporary folder");
    zvConfig::SetPathsForTesting(wxString::FromUTF8((pattern + "/zvx.conf").c_str()));
    g_folder = pattern;
    g_file = static_cast<const char*>(GetKeyMappingFileName(0).fn_str());
    std::atexit(RemoveInputFile);
    KeyMapTable defaults;
    LoadKeyMapping(defaults, true, true, 0);
    g_defaults = Rows(defaults);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return -1;
    const wxMemoryBuffer input = BufferOf(data, size);

    // Without the upgrade: the records as they are, damaged ones dropped.
    KeyMapTable plain;
    const size_t count = plain.ReadFromBuffer(input, false);
    if (count != plain.GetCount() || count > size / kRecord)
        Fail("reader counts other bindings than it keeps");
    CheckBindings(plain);
    const std::vector<uint8_t> image = Image(plain);
    KeyMapTable again;
    again.ReadFromBuffer(BufferOf(image.data(), image.size()), false);
    if (!Same(Rows(plain), Rows(again)))
        Fail("written image reads back as other bindings");
    if (Image(again) != image)
        Fail("image changes when written twice");
    // A written image is current: reading it with the upgrade adds nothing.
    KeyMapTable current;
    current.ReadFromBuffer(BufferOf(image.data(), image.size()), true);
    if (!Same(Rows(plain), Rows(current)))
        Fail("the upgrade changed an image of the current version");

    // With the upgrade, as the start-up reads the file.
    KeyMapTable upgraded;
    upgraded.ReadFromBuffer(input, true);
    CheckBindings(upgraded);

    // The whole load from the scheme's file: a file of the right shape gives
    // its records, any other the defaults. Loading the defaults reads every
    // shortcut text and takes most of a run, so rejected shapes are tried
    // small and for a quarter of them only (the first byte decides).
    if (!HasFileShape(data, size) && (size > kRecord + kEnd || (size > 0 && data[0] % 4 != 0)))
        return 0;
    FILE* f = std::fopen(g_file.c_str(), "wb");
    if (!f)
        Fail("cannot write the key-mapping file");
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        Fail("cannot write the key-mapping file");
    KeyMapTable loaded;
    if (!LoadKeyMapping(loaded, true, false, 0) && !g_defaults.empty())
        Fail("the load of a readable file failed");
    const std::vector<_wxKeyCommand> rows = Rows(loaded);
    if (HasFileShape(data, size)) {
        if (!Same(rows, Rows(upgraded)))
            Fail("the file loads other bindings than its image");
    } else if (!Same(rows, g_defaults)) {
        Fail("a damaged file did not give the defaults");
    }
    CheckBindings(loaded);
    return 0;
}
