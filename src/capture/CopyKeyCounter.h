#pragma once

namespace rovan {

// The copy-key repeat filter's count: a held-down Ctrl+C reaches the
// application when pressed and then at most once per capture tick, since
// every tick and every release start the count again.
class CopyKeyCounter
{
public:
    // A press; true when it is to be swallowed.
    bool press()
    {
        if (m_count < 2)
            ++m_count;
        return m_count > 1;
    }
    void release() { m_count = 0; }
    void tick() { m_count = 0; }

private:
    int m_count = 0;
};

} // namespace rovan
