// The pane layer's per-move and per-resize work on a full segment: caret
// status updates after caret moves (run after every key), and a pane's
// relayout through the view's size handler with and without word wrap.
#include <wx/app.h>
#include <wx/event.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "zvTextCtrl.h"
#include "zvView.h"

void BenchPaneOps(zvView* view, zvTextCtrl* ctrl)
{
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); };
    view->LoadSegmentForPane(0, 0, view->GetPaneData(0).segmentLength);
    const int64_t loaded = view->GetLoadedCharCount();

    const int moves = 20000;
    const int64_t step = std::max<int64_t>(1, loaded / moves);
    auto t0 = Clock::now();
    for (int i = 0; i < moves; ++i) {
        view->SetCaretIndex((i * step) % std::max<int64_t>(loaded, 1));
        view->UpdateCaretStatus();
    }
    const double statusSeconds = seconds(t0);
    std::printf("caret status: %d moves with status updates over %lld loaded characters in %.3f s, %.1f us each; "
                "last \"%s\"\n",
                moves, (long long)loaded, statusSeconds, statusSeconds * 1e6 / moves,
                (const char*)view->GetPaneText().utf8_str());

    for (bool wrap : {false, true}) {
        view->SetWordWrapForPane(0, wrap);
        const wxSize size = ctrl->GetSize();
        const int resizes = 20;
        t0 = Clock::now();
        for (int i = 0; i < resizes; ++i) {
            ctrl->SetSize(wxSize(size.x - (i % 2) * 200, size.y));
            wxSizeEvent event(ctrl->GetSize(), ctrl->GetId());
            event.SetEventObject(ctrl);
            ctrl->GetEventHandler()->ProcessEvent(event);
        }
        const double resizeSeconds = seconds(t0);
        ctrl->SetSize(size);
        std::printf("pane resize%s: %d resizes in %.3f s, %.1f ms each\n", wrap ? " with word wrap" : "", resizes,
                    resizeSeconds, resizeSeconds * 1e3 / resizes);
    }
    view->SetWordWrapForPane(0, false);
}
