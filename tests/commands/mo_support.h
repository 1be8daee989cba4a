// Writes a message catalogue (".mo") for tests of translated texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// A catalogue of the user-interface language, written as a ".mo" file.
inline std::string MoFile(const std::map<std::string, std::string>& entries)
{
    std::map<std::string, std::string> all = entries;
    all[""] = "Content-Type: text/plain; charset=UTF-8\n";
    const uint32_t n = uint32_t(all.size());
    const uint32_t origTable = 28, transTable = origTable + 8 * n, strings = transTable + 8 * n;
    std::string head, orig, trans, pool;
    auto put = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(char((v >> (8 * i)) & 0xFF));
    };
    for (uint32_t v : {0x950412deu, 0u, n, origTable, transTable, 0u, strings})
        put(head, v);
    for (const auto& kv : all)
    {
        put(orig, uint32_t(kv.first.size()));
        put(orig, strings + uint32_t(pool.size()));
        pool += kv.first + '\0';
    }
    for (const auto& kv : all)
    {
        put(trans, uint32_t(kv.second.size()));
        put(trans, strings + uint32_t(pool.size()));
        pool += kv.second + '\0';
    }
    return head + orig + trans + pool;
}
