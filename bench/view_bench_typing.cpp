// Typing aids on the bench's large file: the word-completion harvest before
// a caret in the middle of the file (bounded by its look-back, whatever the
// file's size) and typing a pair that closes itself and is typed over.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

void BenchTypingAids(zvView* view)
{
    using Clock = std::chrono::steady_clock;
    zvDocument* doc = view ? view->GetZvDocument() : nullptr;
    if (!doc)
        return;
    const int64_t middle = doc->GetFileLength() / 2;
    view->LoadSegmentForPane(0, middle, view->GetPaneData(0).segmentLength);
    const int64_t caret = std::min(view->GetPaneData(0).segmentEnd, middle + 1000);
    view->SetSelection(caret, caret, true, true, false, false, false);

    std::vector<wchar_t> matches;
    const int rounds = 50;
    int found = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < rounds; ++i)
        found += view->CollectWordCompletions(matches, "qu") ? 1 : 0;
    const double perCall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / rounds;
    int words = 0;
    for (size_t i = 0; i + 1 < matches.size() && matches[i] != 0; ++i)
        if (matches[i + 1] == 0)
            ++words, ++i;
    std::printf("word completion at offset %lld: %.2f ms a call (%d of %d found, %d words)\n", (long long)caret,
                perCall, found, rounds, words);

    t0 = Clock::now();
    const int pairs = 200;
    for (int i = 0; i < pairs; ++i) {
        view->TypeAtCarets('(', false);
        view->TypeAtCarets(')', false);
    }
    const double perPair = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / pairs;
    std::printf("typed %d self-closing pairs: %.3f ms a pair\n", pairs, perPair);
}
