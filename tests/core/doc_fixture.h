// Shared by the document object and the views tests: a settings store of the
// test's own, a document that lets the test set its inner state, and a view
// that is attached to a document without a document manager or a window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "main.h"
#include "zvDoc.h"
#include "zvView.h"

namespace doctest {

inline wxString W(const std::string& s) { return wxString::FromUTF8(s); }

class TestDoc : public zvDocument {
public:
    using zvDocument::m_bomSize;
    using zvDocument::m_language;
    using zvDocument::m_lineIndex;
    using zvDocument::m_lineTerminator;
    using zvDocument::m_noChangeChecks;
    using zvDocument::m_remote;
    using zvDocument::m_workingFileName;

    // The fold ranges sorted by start line, the end order by end line.
    void SetTags(const std::vector<zvTagRecord>& tags)
    {
        FoldInfo& info = GetFoldInfo();
        info.ranges.clear();
        for (const zvTagRecord& t : tags) {
            FoldRange r;
            r.firstLine = t.startLine;
            r.firstColumn = t.startColumn;
            r.hasStart = t.startFlag != 0;
            r.lastLine = t.endLine;
            r.lastColumn = t.endColumn;
            r.hasEnd = t.endFlag != 0;
            info.ranges.push_back(r);
        }
        info.byLastLine.clear();
        for (const FoldRange& r : info.ranges)
            info.byLastLine.push_back(&r);
        std::stable_sort(info.byLastLine.begin(), info.byLastLine.end(),
                         [](const FoldRange* a, const FoldRange* b) { return a->lastLine < b->lastLine; });
    }
};

class TestView : public zvView {
public:
    ~TestView() override { Detach(); }

    // What the framework's AddView does, without calling back into the
    // document (its view-list hooks belong to opening and closing).
    void Attach(wxDocument* doc)
    {
        m_viewDocument = doc;
        doc->GetViews().Append(this);
    }
    void Detach()
    {
        if (m_viewDocument)
            m_viewDocument->GetViews().DeleteObject(this);
        m_viewDocument = nullptr;
    }
    void SetFrame(zvMain* frame) { m_mainFrame = frame; }
    void SetSegment(int pane, int64_t start, int64_t end)
    {
        GetPaneData(pane).segmentStart = start;
        GetPaneData(pane).segmentEnd = end;
    }
};

// Every request that reaches a frame, in order.
struct Recorder : zvMainTestRecorder {
    std::vector<zvParseRequest> parses;
    std::vector<std::pair<zvDocument*, bool>> foldings;
    std::vector<zvView*> foldingChanges;
    std::vector<zvView*> previewChanges;

    void ContentParsing(const zvParseRequest& r) override { parses.push_back(r); }
    void CodeFolding(zvDocument* d, bool now) override { foldings.emplace_back(d, now); }
    void FoldingChange(zvView* v) override { foldingChanges.push_back(v); }
    void PreviewChange(zvView* v) override { previewChanges.push_back(v); }
};

// A settings store of the test's own; WriteSettings before the first
// document fills its main file.
class DocTest : public ::testing::Test {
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

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
    std::string main_;
};

} // namespace doctest
