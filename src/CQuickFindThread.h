// The quick-find worker. Least form: no thread runs yet; start remembers
// the stop flag and stop returns at once.
#pragma once

#include <atomic>

class CQuickFindThread {
public:
    // The one worker, created on first use.
    static CQuickFindThread& Get()
    {
        static CQuickFindThread worker;
        return worker;
    }
    // Starts the worker, which ends when *stopFlag turns true.
    void Start(std::atomic<bool>* stopFlag) { m_stopFlag = stopFlag; }
    // Signals the worker to stop and waits for its thread when it was started.
    void Stop() { m_stopFlag = nullptr; }
    bool IsStarted() const { return m_stopFlag != nullptr; }

private:
    std::atomic<bool>* m_stopFlag = nullptr;
};
