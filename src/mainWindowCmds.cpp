// Splitting the active document window into two panes, from the main
// frame's menu and toolbar.
#include "main.h"

#include "zvMDIChildFrame.h"
#include "zvSplitterWindow.h"
#include "zvView.h"

namespace {

// The active view's window when it can split: a document window whose view
// is not in hex mode and shows no preview.
zvMDIChildFrame* SplittableWindow(zvView* view)
{
    if (!view || view->IsHexMode() || view->GetPreviewMode() != 0)
        return nullptr;
    return view->GetChildFrame();
}

void UpdateSplit(zvView* view, wxUpdateUIEvent& event, int mode)
{
    zvMDIChildFrame* window = SplittableWindow(view);
    zvSplitterWindow* splitter = window ? window->GetSplitter() : nullptr;
    event.Enable(window != nullptr);
    event.Check(splitter && splitter->IsSplit() && int(splitter->GetSplitMode()) == mode);
}

} // namespace

void zvMain::OnSplitWindow(wxCommandEvent& /*event*/)
{
    if (zvMDIChildFrame* window = SplittableWindow(GetActiveView()))
        window->Split(wxSPLIT_HORIZONTAL);
}

void zvMain::OnSplitVertical(wxCommandEvent& /*event*/)
{
    if (zvMDIChildFrame* window = SplittableWindow(GetActiveView()))
        window->Split(wxSPLIT_VERTICAL);
}

void zvMain::OnUpdateSplitWindow(wxUpdateUIEvent& event) { UpdateSplit(GetActiveView(), event, wxSPLIT_HORIZONTAL); }

void zvMain::OnUpdateSplitVertical(wxUpdateUIEvent& event) { UpdateSplit(GetActiveView(), event, wxSPLIT_VERTICAL); }
