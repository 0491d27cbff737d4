#pragma once

#include <QMetaType>

#include <map>
#include <utility>
#include <vector>

// The random values of one scripted draw, written as the pool positions they
// choose. The first value, 0, gives the fewest exchanges: 50001. Exchanges
// not listed take position 0 twice and leave the pool alone; `swaps` names
// the others by their number (0 to 50000). Then come the picks of every
// attempt, in order.
struct DrawScript {
    static constexpr long Exchanges = 50001;

    int poolSize = 0;
    std::map<long, std::pair<int, int>> swaps;
    std::vector<int> picks;

    // The value whose position in a pool of n is p: the middle of its slot.
    static float valueAt(int p, int n)
    {
        return (static_cast<float>(p) + 0.5f) / static_cast<float>(n);
    }

    // How many values the script holds: one for the count, two per
    // exchange, one per pick.
    std::size_t size() const { return 1 + 2 * Exchanges + picks.size(); }

    std::vector<float> values() const
    {
        std::vector<float> out;
        out.reserve(size());
        out.push_back(0.0f);
        for (long i = 0; i < Exchanges; ++i) {
            const auto swap = swaps.find(i);
            const auto [a, b] = swap == swaps.end() ? std::pair(0, 0) : swap->second;
            out.push_back(valueAt(a, poolSize));
            out.push_back(valueAt(b, poolSize));
        }
        for (int p : picks)
            out.push_back(valueAt(p, poolSize));
        return out;
    }
};
Q_DECLARE_METATYPE(DrawScript)

// The values of several scripted draws, one after the other.
inline std::vector<float> scriptValues(std::initializer_list<DrawScript> scripts)
{
    std::vector<float> out;
    for (const DrawScript& script : scripts) {
        const std::vector<float> values = script.values();
        out.insert(out.end(), values.begin(), values.end());
    }
    return out;
}
