// Cubic spline scaling: separable, rows into an intermediate of target width × source height,
// then its columns. Each line and channel goes through the natural cubic spline of its
// samples, solved in linear time by eliminating from the end and substituting forward.
// Enlarging samples the curve at the start of each output's span; reducing takes the curve's
// mean over the span from its antiderivative, so a ramp keeps its span means exactly.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/image/bitmap_spline.h"

namespace
{

struct Line
{
    // The samples, as fractions of 255.
    double *y;
    // Reciprocals of the elimination factors, which depend on the line's length alone and
    // are computed once for all lines of that length.
    double *f;
    uint32_t f_length;
    // The right-hand sides that become the derivatives.
    double *d;
};

uint8_t ToByte(double value)
{
    return uint8_t(std::floor(std::clamp(value, 0.0, 1.0) * 255 + 0.5));
}

void SolveDerivatives(Line &line, uint32_t n)
{
    const double *y = line.y;
    double *r = line.f, *g = line.d;
    if (line.f_length != n)
    {
        double f = 2;
        r[n - 1] = 1 / f;
        for (uint32_t i = n - 2; i >= 1; i--)
        {
            f = 4 - r[i + 1];
            r[i] = 1 / f;
        }
        r[0] = 1 / (2 - r[1]);
        line.f_length = n;
    }
    g[n - 1] = 3 * (y[n - 1] - y[n - 2]);
    for (uint32_t i = n - 2; i >= 1; i--)
        g[i] = 3 * (y[i + 1] - y[i - 1]) - g[i + 1] * r[i + 1];
    g[0] = (3 * (y[1] - y[0]) - g[1] * r[1]) * r[0];
    for (uint32_t i = 0; i + 1 < n; i++)
        g[i + 1] = (g[i + 1] - g[i]) * r[i + 1];
}

struct Interval
{
    double y0, d0, c, d;

    double At(double s) const { return y0 + s * (d0 + s * (c + s * d)); }
    // The antiderivative from the interval's start.
    double Integral(double s) const { return s * (y0 + s * (d0 / 2 + s * (c / 3 + s * (d / 4)))); }
};

Interval IntervalOf(const Line &line, uint32_t i)
{
    double y0 = line.y[i], y1 = line.y[i + 1], d0 = line.d[i], d1 = line.d[i + 1];
    return {y0, d0, 3 * (y1 - y0) - 2 * d0 - d1, 2 * (y0 - y1) + d0 + d1};
}

void ResampleLine(Line &line, uint32_t n, uint32_t m, uint8_t *out)
{
    const double *y = line.y;
    if (n == m)
    {
        for (uint32_t k = 0; k < m; k++)
            out[k] = uint8_t(std::lround(y[k] * 255));
        return;
    }
    if (n == 1)
    {
        std::fill_n(out, m, ToByte(y[0]));
        return;
    }
    if (m == 1)
    {
        double sum = 0;
        for (uint32_t i = 0; i < n; i++)
            sum += y[i];
        out[0] = ToByte(sum / n);
        return;
    }
    if (n == 2)
    {
        for (uint32_t k = 0; k < m; k++)
            out[k] = ToByte(y[0] + k * (y[1] - y[0]) / (m - 1));
        return;
    }
    SolveDerivatives(line, n);
    double step = double(n - 1) / m;
    uint32_t i = 0;
    double s = 0;
    if (n < m)
    {
        for (uint32_t k = 0; k < m; k++, s += step)
        {
            while (s >= 0.99999999 && i + 2 < n)
                s -= 1, i++;
            out[k] = ToByte(IntervalOf(line, i).At(s));
        }
        return;
    }
    for (uint32_t k = 0; k < m; k++)
    {
        double remaining = step, sum = 0;
        while (remaining >= 1e-8 && i + 1 < n)
        {
            Interval curve = IntervalOf(line, i);
            double room = 1 - s;
            if (remaining < room + 1e-8)
            {
                double end = std::min(s + remaining, 1.0);
                sum += curve.Integral(end) - curve.Integral(s);
                s = end;
                remaining = 0;
            }
            else
            {
                sum += curve.Integral(1) - curve.Integral(s);
                remaining -= room;
                i++;
                s = 0;
            }
        }
        if (s >= 1 - 1e-8 && i + 2 < n) i++, s = 0;
        if (s < 1e-8) s = 0;
        out[k] = ToByte(sum / step);
    }
}

// One line of words through all four channels, from `from` (n words) into `to` (m words).
void ResampleWords(Line &line, const uint32_t *from, uint32_t n, uint32_t *to, uint32_t m,
                   uint8_t *bytes)
{
    std::fill_n(to, m, 0u);
    // Red, green, blue, alpha.
    static const int kShifts[4] = {16, 8, 0, 24};
    for (int shift : kShifts)
    {
        for (uint32_t i = 0; i < n; i++)
            line.y[i] = ((from[i] >> shift) & 0xFF) / 255.0;
        ResampleLine(line, n, m, bytes);
        for (uint32_t i = 0; i < m; i++)
            to[i] |= uint32_t(bytes[i]) << shift;
    }
}

} // namespace

bool RyBitmapScaleSpline(const RyBitmap *source, RyBitmap *target)
{
    uint32_t sw = source->width, sh = source->height, dw = target->width, dh = target->height;
    RyBitmap *middle;
    if (!RyBitmapCreate(dw, sh, middle)) return false;
    size_t longest = std::max({sw, sh, dw, dh});
    auto *work = static_cast<double *>(std::malloc(longest * 3 * sizeof(double)));
    auto *words = static_cast<uint32_t *>(std::malloc(longest * 2 * sizeof(uint32_t)));
    auto *bytes = static_cast<uint8_t *>(std::malloc(longest));
    bool ok = work != nullptr && words != nullptr && bytes != nullptr;
    if (ok)
    {
        Line line = {work, work + longest, 0, work + 2 * longest};
        for (uint32_t row = 0; row < sh; row++)
            ResampleWords(line, RyBitmapRow(source, row), sw, RyBitmapRow(middle, row), dw, bytes);
        // A column is gathered once and scattered once, not once per channel.
        uint32_t *column_in = words, *column_out = words + longest;
        for (uint32_t column = 0; column < dw; column++)
        {
            for (uint32_t y = 0; y < sh; y++)
                column_in[y] = RyBitmapRow(middle, y)[column];
            ResampleWords(line, column_in, sh, column_out, dh, bytes);
            for (uint32_t y = 0; y < dh; y++)
                RyBitmapRow(target, y)[column] = column_out[y];
        }
    }
    std::free(work);
    std::free(words);
    std::free(bytes);
    RyBitmapDestroy(middle);
    return ok;
}
