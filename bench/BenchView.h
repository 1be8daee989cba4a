// A document and view over a generated file for the view benchmarks: the
// file opened for writing as an LF UTF-8 document, a view in a shown frame.
#pragma once

#include <wx/app.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "zvDoc.h"
#include "zvMDIChildFrame.h"
#include "zvView.h"

namespace benchkit {

class BenchDoc : public zvDocument {
public:
    bool OpenFile(const std::string& path)
    {
        SetEncoding(4);
        m_lineTerminator = ZV_EOL_LF;
        return GetFile().Open(wxString::FromUTF8(path).wc_str(), wxFile::read_write);
    }
};

class BenchView : public zvView {
public:
    void Attach(wxDocument* doc)
    {
        m_viewDocument = doc;
        doc->GetViews().Append(this);
    }
    void Detach()
    {
        RemovePane(nullptr);
        if (m_frame) {
            m_frame->Destroy();
            m_frame = nullptr;
        }
        if (m_viewDocument)
            m_viewDocument->GetViews().DeleteObject(this);
        m_viewDocument = nullptr;
    }
    void SetTabs() { m_tabStops = {4}; }
    // Shows the view in a frame of its own and creates its first pane.
    bool ShowInFrame(const char* title)
    {
        SetFrame(new zvMDIChildFrame(nullptr, title));
        GetFrame()->SetClientSize(1000, 700);
        GetFrame()->Show();
        return CreatePaneControl(0);
    }
};

// Writes lines that row appends for line numbers 0, 1, ... until the file
// holds at least bytes, a MiB at a time.
inline bool WriteLines(const std::string& path, int64_t bytes, const std::function<void(long long, std::string&)>& row)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::string block;
    int64_t written = 0;
    long long line = 0;
    while (written < bytes) {
        block.clear();
        while (block.size() < 1048576 && written + int64_t(block.size()) < bytes)
            row(line++, block);
        if (std::fwrite(block.data(), 1, block.size(), f) != block.size()) {
            std::fclose(f);
            return false;
        }
        written += int64_t(block.size());
    }
    return std::fclose(f) == 0;
}

// The document of a generated file and a view with its first pane loaded
// from the file's start; Close takes both down again.
struct OpenedFile {
    BenchDoc* doc = nullptr;
    BenchView* view = nullptr;

    bool Open(const std::string& path, const char* title, bool tabs = false)
    {
        doc = new BenchDoc();
        view = new BenchView();
        if (!doc->OpenFile(path))
            return false;
        view->Attach(doc);
        if (!view->ShowInFrame(title))
            return false;
        if (tabs)
            view->SetTabs();
        doc->BuildLineIndex(doc->GetBOMSize());
        view->LoadSegmentForPane(0, 0, view->GetPaneData(0).segmentLength);
        wxYield();
        return true;
    }
    void Close()
    {
        if (view)
            view->Detach();
        delete view;
        if (doc)
            doc->GetFile().Close();
        delete doc;
        view = nullptr;
        doc = nullptr;
    }
};

} // namespace benchkit
