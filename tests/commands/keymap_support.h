// Small builders shared by the key map tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "commands/zvKeyMap.h"

// Found by argument lookup: KeyStroke lives in the global namespace.
inline std::ostream& operator<<(std::ostream& os, const KeyStroke& k)
{
    return os << "{" << int(k.alt) << int(k.ctrl) << int(k.shift) << int(k.meta) << " " << k.keyCode
              << "}";
}

namespace kmtest {

enum Mod : unsigned { NONE = 0, ALT = 1, CTRL = 2, SHIFT = 4, META = 8 };

inline KeyStroke K(unsigned mods, int32_t code)
{
    KeyStroke k;
    k.alt = (mods & ALT) ? 1 : 0;
    k.ctrl = (mods & CTRL) ? 1 : 0;
    k.shift = (mods & SHIFT) ? 1 : 0;
    k.meta = (mods & META) ? 1 : 0;
    k.keyCode = code;
    return k;
}

inline _wxKeyCommand B(KeyStroke first, int32_t command, KeyStroke second = KeyStroke())
{
    _wxKeyCommand b;
    b.first = first;
    b.second = second;
    b.command = command;
    return b;
}

// A binding as comparable, printable values.
struct Row {
    KeyStroke first, second;
    int32_t command;
    bool operator==(const Row& o) const
    {
        return first == o.first && second == o.second && command == o.command;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << r.first << r.second << "->" << r.command;
}

inline Row R(const _wxKeyCommand& b) { return Row{b.first, b.second, b.command}; }

inline std::vector<Row> Rows(const KeyMapTable& table)
{
    std::vector<Row> out;
    for (auto* n = table.GetBindings().GetFirst(); n; n = n->GetNext())
        out.push_back(R(n->GetData()));
    return out;
}

// The file image of the bindings, in the file's own byte order.
inline std::string Image(const std::vector<_wxKeyCommand>& records, int32_t version = -1)
{
    std::string out;
    auto put32 = [&out](int32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char((uint32_t(v) >> (8 * i)) & 0xFF);
    };
    auto putStroke = [&](const KeyStroke& k) {
        out += char(k.alt);
        out += char(k.ctrl);
        out += char(k.shift);
        out += char(k.meta);
        put32(k.keyCode);
    };
    for (const _wxKeyCommand& b : records) {
        putStroke(b.first);
        putStroke(b.second);
        put32(b.command);
    }
    if (version >= 0) {
        out += std::string(4, char(0xFF));
        put32(version);
    }
    return out;
}

inline wxMemoryBuffer Buffer(const std::string& bytes)
{
    wxMemoryBuffer buf;
    buf.AppendData(bytes.data(), bytes.size());
    return buf;
}

} // namespace kmtest
