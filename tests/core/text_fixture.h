// Shared by the text access, detection and line index tests: a document
// whose working file is a real file the test wrote, with a settings store
// of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "zvDoc.h"

namespace texttest {

inline wxString W(const std::string& s) { return wxString::FromUTF8(s); }

class TextDoc : public zvDocument {
public:
    using zvDocument::m_bomSize;
    using zvDocument::m_lineIndex;
    using zvDocument::m_lineTerminator;

    bool OpenFile(const std::string& path, int32_t encoding, int32_t terminator, int32_t bomSize = 0)
    {
        SetEncoding(encoding);
        m_lineTerminator = terminator;
        m_bomSize = bomSize;
        return GetFile().Open(W(path).wc_str(), wxFile::read_write);
    }
};

// UTF-16 and UTF-32 bytes of ASCII or BMP text given as code points.
inline std::string Encode(const std::u32string& text, int32_t kind)
{
    std::string out;
    for (char32_t c : text) {
        auto put16 = [&](unsigned u) {
            if (kind == 5)
                out += char(u & 0xFF), out += char(u >> 8);
            else
                out += char(u >> 8), out += char(u & 0xFF);
        };
        switch (kind) {
        case 5:
        case 6:
            if (c >= 0x10000) {
                put16(0xD800 + ((c - 0x10000) >> 10));
                put16(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                put16(c);
            }
            break;
        case 7:
            for (int i = 0; i < 4; ++i)
                out += char((c >> (8 * i)) & 0xFF);
            break;
        case 8:
            for (int i = 3; i >= 0; --i)
                out += char((c >> (8 * i)) & 0xFF);
            break;
        default:
            out += char(c);
            break;
        }
    }
    return out;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = dir_.file("zvx.conf");
        zvConfig::SetPathsForTesting(W(main_));
    }
    void TearDown() override { zvConfig::DeleteInstance(); }

    void WriteSettings(const std::string& text)
    {
        zvConfig::DeleteInstance();
        zvtest::WriteFile(main_, text);
        zvConfig::SetPathsForTesting(W(main_));
    }

    // Writes the bytes to a new file and opens a document on it.
    std::string Make(TextDoc& doc, const std::string& bytes, int32_t encoding, int32_t terminator,
                     int32_t bomSize = 0, const std::string& name = "work.txt")
    {
        const std::string path = dir_.file(name);
        zvtest::WriteFile(path, bytes);
        EXPECT_TRUE(doc.OpenFile(path, encoding, terminator, bomSize));
        return path;
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
    std::string main_;
};

} // namespace texttest
