// Mouse figures of a pane over the bench file: hit tests over the visible
// rows, and a drag held below the window that scrolls line by line past the
// loaded text (segment loads included).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "zvTextCtrl.h"
#include "zvView.h"

void BenchMouse(zvView* view, zvTextCtrl* ctrl)
{
    using Clock = std::chrono::steady_clock;
    view->LoadSegmentForPane(0, 0, view->GetPaneData(0).segmentLength);
    const wxRect area = ctrl->GetRenderer().TextRect();
    const int rows = int(std::max<int64_t>(1, ctrl->GetRenderer().m_visibleRows));
    const int lineHeight = int(std::max<int64_t>(1, ctrl->GetRenderer().m_lineHeight));

    const int hits = 20000;
    int64_t sum = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < hits; ++i) {
        const wxPoint at(area.x + (i * 37) % std::max(1, area.width), area.y + (i % rows) * lineHeight + 2);
        sum += ctrl->IndexAtPoint(at);
    }
    const double hitSeconds = std::chrono::duration<double>(Clock::now() - t0).count();

    // A mouse selection from the first character, the pointer below the text.
    ctrl->MoveCaretToPoint(wxPoint(area.x, area.y + 2));
    ctrl->m_dragging = true;
    ctrl->m_scrollTimer.Start(1000000);
    ctrl->m_scrollTicks = 3;
    const int ticks = 5000;
    int loads = 0;
    int64_t segment = view->GetPaneData(0).segmentStart;
    t0 = Clock::now();
    for (int i = 0; i < ticks; ++i) {
        ctrl->DragTo(wxPoint(area.x + 20, area.GetBottom() + 20));
        if (view->GetPaneData(0).segmentStart != segment) {
            segment = view->GetPaneData(0).segmentStart;
            ++loads;
        }
    }
    const double dragSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const viewData& d = view->GetPaneData(0);
    ctrl->LinkEndMouseSelection();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("mouse: %d hit tests in %.3f s (%.0f/s, checksum %lld); drag below the window: %d lines in %.2f s "
                "(%.0f lines/s), %d segment loads, selection [%lld, %lld); peak RSS %ld KiB\n",
                hits, hitSeconds, hits / std::max(hitSeconds, 1e-9), (long long)sum, ticks, dragSeconds,
                ticks / std::max(dragSeconds, 1e-9), loads, (long long)d.selectionStart, (long long)d.selectionEnd,
                usage.ru_maxrss);
}
