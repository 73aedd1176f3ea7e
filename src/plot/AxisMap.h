#pragma once

// One axis of a chart: the value interval from s1 to s2 shown on the pixels from p1 to p2, with
// the two conversion factors worked out once, so that mapping many values costs a multiplication
// and an addition each.
//
// Pixel columns grow to the right, like X values, but pixel rows grow downward while Y values
// grow upward. An axis states which way its pixels run, and the distances between pixels are
// counted in that direction: rightward from p1 for Forward, upward from p1 for Upward (p1 is then
// the bottom row). Both factors are one difference divided by the other, in that direction, and
// are applied to an offset from p1 or s1; this is exactly how the chart coordinates have always
// mapped, so every result keeps its bits.
//
// Nothing checks a divisor: an empty pixel or value span makes the results non-finite.
class AxisMap
{
public:
    enum class Direction {
        Forward, // pixels grow with the values' direction, as columns along X
        Upward,  // pixels grow against it, as rows along a Y axis that points up
    };

    AxisMap() = default;
    AxisMap(double p1, double p2, double s1, double s2, Direction direction = Direction::Forward)
        : p1(p1)
        , s1(s1)
        , upward(direction == Direction::Upward)
        , pixelsPerValue((upward ? p1 - p2 : p2 - p1) / (s2 - s1))
        , valuesPerPixel((s2 - s1) / (upward ? p1 - p2 : p2 - p1))
        , pixelStep(upward ? -pixelsPerValue : pixelsPerValue)
    {
    }

    // Value to pixel. Adding the negated product is subtracting the product, bit for bit, and
    // keeps the hot path free of a branch.
    double transform(double s) const { return p1 + pixelStep * (s - s1); }
    // Pixel to value, and to the value's offset from s1.
    double invTransform(double p) const { return s1 + valueOffset(p); }
    double valueOffset(double p) const { return valuesPerPixel * (upward ? p1 - p : p - p1); }

    // A length along the axis, without a change of sign: pixels for a value difference, and
    // values for a pixel difference.
    double toPixelLength(double ds) const { return pixelsPerValue * ds; }
    double toValueLength(double dp) const { return valuesPerPixel * dp; }

    double pixelOrigin() const { return p1; }
    double valueOrigin() const { return s1; }
    double factor() const { return pixelsPerValue; }

private:
    double p1 = 0.0;
    double s1 = 0.0;
    bool upward = false;
    double pixelsPerValue = 0.0;
    double valuesPerPixel = 0.0;
    double pixelStep = 0.0; // pixelsPerValue with the sign of the pixel direction
};
