// Shared by the text access, detection and line index tests: a document
// whose working file is a real file the test wrote, with a settings store
// of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "EncodeText.h"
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

using zvtest::Encode;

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
