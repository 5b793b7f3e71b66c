#pragma once
// Test signals and result-file reading shared by the tests of the Skardel library. The signals
// are made exactly as tools/skardel_reference.m makes them, so the committed reference tables
// belong to the same samples.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace skardel_test {

// Uniform noise in [-0.5, 0.5): s <- (69069 s + 1) mod 2^32, value s / 2^32 - 0.5.
inline std::vector<double> lcgNoise(size_t n, uint32_t seed)
{
    std::vector<double> x(n);
    uint32_t s = seed;
    for (size_t k = 0; k < n; ++k) {
        s = 69069u * s + 1u;
        x[k] = static_cast<double>(s) / 4294967296.0 - 0.5;
    }
    return x;
}

// n samples: zeros up to sample `delay` (0-based), then noise under a decay of 60 dB in T
// seconds, plus a noise floor of amplitude floorLevel everywhere.
inline std::vector<double> synthResponse(double fs, size_t n, size_t delay, double T, double floorLevel,
                                         uint32_t seed)
{
    const std::vector<double> u = lcgNoise(n, seed), v = lcgNoise(n, seed + 7);
    std::vector<double> h(n);
    for (size_t k = 0; k < n; ++k) {
        const double t = (static_cast<double>(k) - static_cast<double>(delay)) / fs;
        const double env = k < delay ? 0.0 : std::pow(10.0, -3.0 * t / T);
        h[k] = u[k] * env + floorLevel * v[k];
    }
    return h;
}

// One line of a results file: its label and its TAB-separated fields (nullopt for an empty
// field).
struct Line {
    std::string label;
    std::vector<std::optional<double>> fields;
};

inline std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l))
        lines.push_back(l);
    return lines;
}

inline Line splitLine(const std::string& text)
{
    Line line;
    size_t pos = text.find('\t');
    line.label = text.substr(0, pos);
    while (pos != std::string::npos) {
        const size_t next = text.find('\t', pos + 1);
        const std::string f = text.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
        if (f.empty())
            line.fields.emplace_back(std::nullopt);
        else
            line.fields.emplace_back(std::stod(f));
        pos = next;
    }
    return line;
}

// The table lines after the name line.
inline std::vector<Line> readTable(const std::string& path)
{
    const std::vector<std::string> lines = readLines(path);
    std::vector<Line> table;
    for (size_t k = 1; k < lines.size(); ++k)
        table.push_back(splitLine(lines[k]));
    return table;
}

inline const Line* findLine(const std::vector<Line>& table, const std::string& label)
{
    for (const Line& l : table)
        if (l.label == label)
            return &l;
    return nullptr;
}

inline bool fileExists(const std::string& path)
{
    std::ifstream in(path);
    return in.good();
}

// Exponential-decay expectations for a decay time T (energy falling as exp(-k t), k = 6 ln 10 / T).
struct ExponentialDecay {
    double T;
    double k() const { return 6.0 * std::log(10.0) / T; }
    double c80() const { return 10.0 * std::log10(std::exp(k() * 0.08) - 1.0); }
    double d50() const { return 100.0 * (1.0 - std::exp(-k() * 0.05)); }
    double tcMs() const { return 1000.0 / k(); }
    // Modulation transfer at F Hz: 1 / sqrt(1 + (2 pi F / k)^2).
    double mtf(double F) const { return 1.0 / std::sqrt(1.0 + std::pow(2.0 * M_PI * F / k(), 2.0)); }
    double sti() const
    {
        const double FM[14] = {0.63, 0.8, 1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5};
        double s = 0.0;
        for (double F : FM) {
            const double m = mtf(F);
            s += std::fmax(-15.0, std::fmin(15.0, 10.0 * std::log10(m / (1.0 - m))));
        }
        return (s / 14.0 + 15.0) / 30.0;
    }
};

}  // namespace skardel_test
