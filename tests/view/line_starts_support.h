// Runs a streaming conversion over a text the way the rewrite feeds it:
// windows that start at the first character not yet consumed, grow by a
// block when nothing was consumed, and oblige the conversion to consume at
// the greatest window or the text's end. The edits are applied to a copy.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>

#include "zvTextRewrite.h"

namespace linetest {

class ApplyEdits : public zvTextEdits {
public:
    ApplyEdits(const std::wstring& source, size_t& position, std::wstring& out)
        : m_source(source), m_position(position), m_out(out)
    {
    }
    bool Keep(size_t count) override
    {
        if (m_position + count > m_source.size())
            throw std::logic_error("kept past the text");
        m_out.append(m_source, m_position, count);
        m_position += count;
        m_consumed += count;
        return true;
    }
    bool Replace(size_t count, const wchar_t* text, size_t length) override
    {
        if (m_position + count > m_source.size())
            throw std::logic_error("replaced past the text");
        if (length)
            m_out.append(text, length);
        m_position += count;
        m_consumed += count;
        return true;
    }
    size_t Consumed() const override { return m_consumed; }
    void StartCall() { m_consumed = 0; }

private:
    const std::wstring& m_source;
    size_t& m_position;
    std::wstring& m_out;
    size_t m_consumed = 0;
};

// The converted text; throws std::logic_error when the conversion breaks
// the driver's rules (an edit past the window, nothing consumed when it had
// to consume).
inline std::wstring Run(zvTextConversion& conversion, const std::wstring& source, size_t block = 1 << 20,
                        size_t maxWindow = 16 << 20)
{
    std::wstring out;
    size_t position = 0;
    ApplyEdits edits(source, position, out);
    size_t window = std::max<size_t>(block, 1);
    while (position < source.size()) {
        const size_t start = position;
        const size_t count = std::min(source.size() - start, window);
        const bool atEnd = start + count == source.size();
        const bool must = atEnd || count >= maxWindow;
        edits.StartCall();
        if (!conversion.Convert(source.data() + start, count, 0, atEnd, must, edits))
            throw std::logic_error("the conversion stopped");
        if (position > start + count)
            throw std::logic_error("consumed past the window");
        if (position == start) {
            if (must)
                throw std::logic_error("nothing consumed where it had to be");
            window = std::min(window + std::max<size_t>(block, 1), maxWindow);
        } else {
            window = std::max<size_t>(block, 1);
        }
    }
    return out;
}

} // namespace linetest
