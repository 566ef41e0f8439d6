// Whether the values of one column repeat enough to be worth looking up among those met before:
// a cache of texts or an index of them pays for itself only where values come again, and a column
// whose values are mostly new (keys, names, numbers of a list of many rows) is better handled
// without one. The column is judged once, when kJudgedAfter of its values were new: it keeps
// looking them up while at least one was found for every kNewPerRepeat new ones.
#pragma once

class RepeatJudge {
public:
    static constexpr int kJudgedAfter = 256;
    static constexpr int kNewPerRepeat = 16;

    // Whether the column's values are still looked up.
    bool Keeps() const { return m_keeps; }
    // A value looked up: whether it was found among those before. Answers true when the column
    // stops being looked up with this value.
    bool Met(bool found)
    {
        if (!m_keeps || m_new >= kJudgedAfter)
            return false;
        if (found) {
            ++m_found;
            return false;
        }
        if (++m_new < kJudgedAfter)
            return false;
        m_keeps = m_found * kNewPerRepeat >= m_new;
        return !m_keeps;
    }

private:
    int m_new = 0;   // new values met while judging
    int m_found = 0; // values found among those before, while judging
    bool m_keeps = true;
};
