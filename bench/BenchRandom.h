#pragma once

#include <cmath>
#include <cstdint>

// A small deterministic generator (splitmix64), so that a seed gives the same tree and the same
// synthetic index on every machine and with every standard library.
class CBenchRandom {
public:
    explicit CBenchRandom(std::uint64_t nSeed) : m_nState(nSeed) {}

    std::uint64_t Next() {
        std::uint64_t n = (m_nState += 0x9E3779B97F4A7C15ULL);
        n = (n ^ (n >> 30)) * 0xBF58476D1CE4E5B9ULL;
        n = (n ^ (n >> 27)) * 0x94D049BB133111EBULL;
        return n ^ (n >> 31);
    }

    // Uniform in [0, nBound); nBound must be positive.
    std::uint64_t Below(std::uint64_t nBound) { return Next() % nBound; }

    // Uniform in [nLow, nHigh].
    std::uint64_t Between(std::uint64_t nLow, std::uint64_t nHigh) {
        return nLow + Below(nHigh - nLow + 1);
    }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    bool Chance(double dProbability) { return Unit() < dProbability; }

    // Log-uniform in [nLow, nHigh] (nLow >= 1): small values common, large ones rare.
    std::uint64_t LogUniform(std::uint64_t nLow, std::uint64_t nHigh) {
        const double dLow = std::log(static_cast<double>(nLow));
        const double dHigh = std::log(static_cast<double>(nHigh) + 1.0);
        const auto n = static_cast<std::uint64_t>(std::exp(dLow + Unit() * (dHigh - dLow)));
        return n < nLow ? nLow : (n > nHigh ? nHigh : n);
    }

private:
    std::uint64_t m_nState;
};
