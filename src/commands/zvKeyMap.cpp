// The key map table: lookups, edits and the key-mapping file image. The key
// filter and the chord timer live in zvKeyFilter.cpp.
#include "commands/zvKeyMap.h"

#include <cstring>
#include <vector>

#include "commands/zvKeyStroke.h"
#include "common/Log.h"

namespace {

constexpr size_t kRecordSize = sizeof(_wxKeyCommand);  // 20
constexpr size_t kEndRecordSize = 8;
constexpr int32_t kFileVersion = 2;

// The file's integers are little-endian whatever the machine.
void PutInt32(unsigned char* p, int32_t value)
{
    const uint32_t v = uint32_t(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

int32_t GetInt32(const unsigned char* p)
{
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                   (uint32_t(p[3]) << 24));
}

void PutStroke(unsigned char* p, const KeyStroke& k)
{
    p[0] = k.alt;
    p[1] = k.ctrl;
    p[2] = k.shift;
    p[3] = k.meta;
    PutInt32(p + 4, k.keyCode);
}

KeyStroke GetStroke(const unsigned char* p)
{
    KeyStroke k;
    k.alt = p[0];
    k.ctrl = p[1];
    k.shift = p[2];
    k.meta = p[3];
    k.keyCode = GetInt32(p + 4);
    return k;
}

bool FlagsValid(const KeyStroke& k)
{
    return k.alt <= 1 && k.ctrl <= 1 && k.shift <= 1 && k.meta <= 1;
}

KeyStroke MakeStroke(bool alt, bool ctrl, bool shift, bool meta, int32_t keyCode)
{
    KeyStroke k;
    k.alt = alt ? 1 : 0;
    k.ctrl = ctrl ? 1 : 0;
    k.shift = shift ? 1 : 0;
    k.meta = meta ? 1 : 0;
    k.keyCode = keyCode;
    return k;
}

// Reads one keystroke text; false when it names no keystroke.
bool ParseStroke(const wxString& text, KeyStroke& out)
{
    bool alt = false, ctrl = false, shift = false, meta = false;
    int32_t code = 0;
    const bool ok = ParseKeyStroke(text.wc_str(), &alt, &ctrl, &shift, &meta, &code);
    out = ok ? MakeStroke(alt, ctrl, shift, meta, code) : KeyStroke();
    return ok;
}

} // namespace

KeyMapTable::KeyMapTable() = default;

KeyMapTable::~KeyMapTable()
{
    timer.Stop();
}

_wxKeyCommand* KeyMapTable::FindByKeys(const KeyStroke& first, const KeyStroke* second)
{
    for (BindingList::Node* n = bindings.GetFirst(); n; n = n->GetNext()) {
        _wxKeyCommand& b = n->GetData();
        if (b.first == first && (!second || b.second == *second))
            return &b;
    }
    return nullptr;
}

_wxKeyCommand* KeyMapTable::FindByCommand(int32_t command, BindingPtrList* list)
{
    if (list)
        list->Clear();
    _wxKeyCommand* found = nullptr;
    for (BindingList::Node* n = bindings.GetFirst(); n; n = n->GetNext()) {
        _wxKeyCommand& b = n->GetData();
        if (b.command != command)
            continue;
        if (!found)
            found = &b;
        if (!list)
            break;
        list->Append(&b);
    }
    return found;
}

bool KeyMapTable::Assign(const _wxKeyCommand& binding, bool retarget)
{
    if (binding.command == 0)
        return false;
    if (_wxKeyCommand* same = FindByKeys(binding.first, &binding.second)) {
        if (!retarget)
            return false;
        same->command = binding.command;
        return true;
    }
    bindings.Append(binding);
    return true;
}

bool KeyMapTable::RemoveEntry(const _wxKeyCommand* binding)
{
    if (!binding)
        return false;
    BindingList::Node* node = bindings.FindNode(binding);
    if (!node)
        return false;
    // A pending chord must not keep a pointer to the removed binding.
    for (BindingPtrList::Node* c = candidates.GetFirst(); c; c = c->GetNext()) {
        if (c->GetData() == binding) {
            EmptyCandidates();
            break;
        }
    }
    bindings.Remove(node);
    return true;
}

bool KeyMapTable::Remove(const _wxKeyCommand& pattern)
{
    if (pattern.command == 0 && pattern.first.keyCode == 0)
        return false;
    bool removed = false;
    BindingList::Node* n = bindings.GetFirst();
    while (n) {
        BindingList::Node* next = n->GetNext();
        const _wxKeyCommand& b = n->GetData();
        const bool match = (pattern.command == 0 || pattern.command == b.command) &&
                           (pattern.first.keyCode == 0 || pattern.first == b.first) &&
                           (pattern.second.keyCode == 0 || pattern.second == b.second);
        if (match) {
            if (!removed)
                EmptyCandidates();
            removed = true;
            bindings.Remove(n);  // the last removal releases the blocks: `next` is null then
        }
        n = next;
    }
    return removed;
}

int32_t KeyMapTable::GetCommandForKeys(wxString& firstText, wxString& secondText)
{
    if (firstText.empty())
        return 0;
    firstText.Replace(wxS(" "), wxEmptyString);
    secondText.Replace(wxS(" "), wxEmptyString);
    KeyStroke first, second;
    if (!ParseStroke(firstText, first))
        return 0;
    ParseStroke(secondText, second);
    const _wxKeyCommand* b = FindByKeys(first, &second);
    return b ? b->command : 0;
}

void KeyMapTable::Clear()
{
    timer.Stop();
    EmptyCandidates();
    bindings.Clear();
    current = KeyStroke();
}

size_t KeyMapTable::WriteToBuffer(wxMemoryBuffer& buffer) const
{
    const size_t length = kRecordSize * bindings.GetCount();
    if (buffer.GetBufSize() < length + kEndRecordSize) {
        if (!buffer.GetWriteBuf(length + 1032)) {
            ZV_LOG_ALWAYS << "Key map: no memory for " << length + kEndRecordSize << " bytes." << std::endl;
            return 0;
        }
    }
    unsigned char* p = static_cast<unsigned char*>(buffer.GetData());
    for (BindingList::Node* n = bindings.GetFirst(); n; n = n->GetNext()) {
        const _wxKeyCommand& b = n->GetData();
        PutStroke(p, b.first);
        PutStroke(p + 8, b.second);
        PutInt32(p + 16, b.command);
        p += kRecordSize;
    }
    std::memset(p, 0xFF, 4);
    PutInt32(p + 4, kFileVersion);
    return length + kEndRecordSize;
}

size_t KeyMapTable::ReadFromBuffer(const wxMemoryBuffer& buffer, bool upgrade)
{
    EmptyCandidates();
    bindings.Clear();

    const unsigned char* data = static_cast<const unsigned char*>(buffer.GetData());
    const size_t length = data ? buffer.GetDataLen() : 0;
    const size_t count = length / kRecordSize;
    const int32_t version =
        (length % kRecordSize == kEndRecordSize) ? GetInt32(data + kRecordSize * count + 4) : 0;

    // Damaged records are dropped so that nothing downstream sees a flag byte
    // other than 0 or 1, or command 0.
    std::vector<_wxKeyCommand> records;
    records.reserve(count);
    size_t damaged = 0;
    bool hasQuickFind = false;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + kRecordSize * i;
        _wxKeyCommand b;
        b.first = GetStroke(p);
        b.second = GetStroke(p + 8);
        b.command = GetInt32(p + 16);
        if (b.command == 0 || !FlagsValid(b.first) || !FlagsValid(b.second)) {
            ++damaged;
            continue;
        }
        hasQuickFind = hasQuickFind || b.command == kKeyMapCmdQuickFind;
        records.push_back(b);
    }
    if (damaged)
        ZV_LOG_ALWAYS << "Key map: " << damaged << " damaged key-mapping records skipped." << std::endl;

    if (upgrade && (version == 0 || version == 1)) {
        _wxKeyCommand newWindow;
        newWindow.first = MakeStroke(false, true, true, false, 'N');
        newWindow.command = kKeyMapCmdFileNewWindow;
        bindings.Append(newWindow);
    }
    if (upgrade && version == 0 && !hasQuickFind) {
        // Find moved to Alt+F3; its old keys open the quick find.
        for (const _wxKeyCommand& b : records) {
            if (b.command != kKeyMapCmdFind) {
                bindings.Append(b);
                continue;
            }
            _wxKeyCommand quick = b;
            quick.command = kKeyMapCmdQuickFind;
            bindings.Append(quick);
            _wxKeyCommand find;
            find.first = MakeStroke(true, false, false, false, WXK_F3);
            find.command = kKeyMapCmdFind;
            bindings.Append(find);
        }
    } else {
        for (const _wxKeyCommand& b : records)
            bindings.Append(b);
    }
    return bindings.GetCount();
}
