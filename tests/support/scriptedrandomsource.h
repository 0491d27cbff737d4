#pragma once

#include "platform/randomsource.h"

#include <cstddef>
#include <functional>
#include <vector>

// Returns the given values in order and counts what was taken. Once the
// script is used up, `after` (given the index of the value) supplies the
// rest; without it, running past the end throws std::out_of_range.
class ScriptedRandomSource final : public RandomSource
{
public:
    explicit ScriptedRandomSource(
        std::vector<float> values, std::function<float(std::size_t)> after = {});

    float next() override;
    std::size_t consumed() const { return m_consumed; }

private:
    std::vector<float> m_values;
    std::function<float(std::size_t)> m_after;
    std::size_t m_consumed = 0;
};
