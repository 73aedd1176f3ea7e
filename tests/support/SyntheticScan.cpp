/*
 * Writes three comment lines, then rows of energy, low and high counts. High is a nearly flat,
 * noisy signal; low is high damped by exp(-mu), where mu rises steeply at the edge and ripples
 * above it.
 */
#include "support/SyntheticScan.h"

#include <QFile>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

SyntheticScan::SyntheticScan(qint64 lines)
    : lines(lines)
{
}

bool SyntheticScan::write(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const char header[] = "# synthetic scan for the benchmark\n"
                          "# columns: energy (eV)\tlow counts\thigh counts\n"
                          "# energy\tI_low I_high\n";
    if (file.write(header) < 0)
        return false;

    // The fixed seed gives every run the same noise.
    std::mt19937_64 random(20240601);
    std::normal_distribution<double> noise(0.0, 1.0);
    const double first = 8800.0, last = 9800.0, edge = 8979.0;
    // Written in chunks: a whole file in memory would spoil the memory figures.
    std::vector<char> chunk;
    chunk.reserve(1 << 20);
    char line[96];
    for (qint64 i = 0; i < lines; ++i) {
        // The last energy stays one step short of 9800: with 1000 lines the step is 1 and the last
        // row is at 9799.
        const double e = first + (last - first) * double(i) / double(lines);
        const double k = e > edge ? std::sqrt(e - edge) : 0.0;
        const double mu = 0.4 + std::atan((e - edge) / 2.0) / 3.14159 + 0.05 * std::sin(2.0 * k) * std::exp(-0.05 * k);
        const double high = 52000.0 + 30.0 * (e - first) / (last - first) + 200.0 * noise(random);
        const double low = high * std::exp(-mu) + 150.0 * noise(random);
        const int n = std::snprintf(line, sizeof line, "%.4f\t%.1f %.1f\n", e, low, high);
        chunk.insert(chunk.end(), line, line + n);
        // Writing out this early leaves room for one more line, so the chunk never outgrows its
        // reserved 1 MiB.
        if (chunk.size() > (1 << 20) - sizeof line) {
            if (file.write(chunk.data(), qint64(chunk.size())) < 0)
                return false;
            chunk.clear();
        }
    }
    return file.write(chunk.data(), qint64(chunk.size())) >= 0 && file.flush();
}
