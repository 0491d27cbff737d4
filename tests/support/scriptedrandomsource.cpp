/*
 * Plays back a fixed list of values, then turns to the optional fallback function.
 */
#include "scriptedrandomsource.h"

#include <stdexcept>

ScriptedRandomSource::ScriptedRandomSource(
    std::vector<float> values, std::function<float(std::size_t)> after)
    : m_values(std::move(values))
    , m_after(std::move(after))
{
}

float ScriptedRandomSource::next()
{
    const std::size_t index = m_consumed;
    if (index < m_values.size()) {
        ++m_consumed;
        return m_values[index];
    }
    // Thrown before the count moves, so consumed() still equals the number handed out.
    if (!m_after)
        throw std::out_of_range("scripted random source ran out of values");
    ++m_consumed;
    return m_after(index);
}
