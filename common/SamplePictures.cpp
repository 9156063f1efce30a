/*
 * Makes the synthetic pictures and their palettes. SamplePalette turns one hue into sixteen
 * distinct 15-bit console colours; DrawLabelPicture paints a bitmap with palette indices only, a
 * banded ground, a frame and the label centred at the largest scale that fits; PatternedBytes
 * gives repeatable filler bytes. Picture and palette share only the role indices from the header,
 * so the same picture takes any hue.
 */
#include "common/SamplePictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/PixelFont.h"

namespace common {

namespace {

// A console colour from hue, saturation and value (all 0 to 1), five bits a channel.
std::uint16_t HsvColor(double hue, double saturation, double value) {
    // Only the fraction of the hue counts: 1.25 acts as 0.25, giving h = 1.5, sector 1 and f =
    // 0.5.
    const double h = (hue - std::floor(hue)) * 6.0;
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    // These are sector 0's values; the switch replaces them for the other sectors.
    double r = value, g = t, b = p;
    switch (sector) {
        case 1:
            r = q, g = value, b = p;
            break;
        case 2:
            r = p, g = value, b = t;
            break;
        case 3:
            r = p, g = q, b = value;
            break;
        case 4:
            r = t, g = p, b = value;
            break;
        case 5:
            r = value, g = p, b = q;
            break;
        default:
            break;
    }
    const auto channel = [](double c) {
        return static_cast<std::uint16_t>(std::clamp(static_cast<int>(std::lround(c * 31)), 0, 31));
    };
    // Red sits in bits 0-4, green in 5-9, blue in 10-14: white is 31 | 31 << 5 | 31 << 10 =
    // 0x7FFF.
    return static_cast<std::uint16_t>(channel(r) | channel(g) << 5 | channel(b) << 10);
}

// Colours that came out equal at five bits a channel are moved apart in blue, then green.
void MakeDistinct(SamplePaletteColors& colors) {
    // Each colour is compared with all earlier ones and stepped until it differs. The first 32
    // steps raise blue by one, wrapping at 32, which brings blue back to its start; then green is
    // raised. A second black 0 becomes 0x0400.
    for (std::size_t i = 1; i < colors.size(); ++i) {
        for (int step = 0; std::find(colors.begin(), colors.begin() + static_cast<long>(i),
                                     colors[i]) != colors.begin() + static_cast<long>(i);
             ++step) {
            const int shift = step < 32 ? 10 : 5;
            const int channel = (colors[i] >> shift) & 31;
            colors[i] = static_cast<std::uint16_t>((colors[i] & ~(31 << shift)) |
                                                   (((channel + 1) & 31) << shift));
        }
    }
}

// Splits at the first dash only: "a-b-c" gives "a" and "b-c"; a label with no dash is one line.
std::vector<std::string> LabelLines(std::string_view label) {
    const auto dash = label.find('-');
    if (dash == std::string_view::npos) {
        return {std::string(label)};
    }
    return {std::string(label.substr(0, dash)), std::string(label.substr(dash + 1))};
}

}  // namespace

std::vector<std::uint8_t> PatternedBytes(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> bytes(size);
    // The seed is spread by a multiply so neighbouring seeds start far apart.
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // Bits 16-23 of the state are used because the low bits of this generator repeat with
        // short periods.
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

void FillPixels(Bitmap& bitmap, int left, int top, int width, int height, std::uint32_t value) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            bitmap.SetPixelValue(x, y, value);
        }
    }
}

SamplePaletteColors SamplePalette(double hue) {
    SamplePaletteColors colors{};
    colors[kSampleGround] = HsvColor(hue, 0.7, 0.22);
    colors[kSampleWriting] = HsvColor(0, 0, 1);
    colors[kSampleShadow] = HsvColor(0, 0, 0);
    for (std::uint32_t i = 0; i < kSampleRampCount; ++i) {
        // step runs from 0 to 1 over the ramp: entry 3 gets saturation 0.85 and value 0.35, entry
        // 14 gets 0.5 and 0.95.
        const double step = static_cast<double>(i) / (kSampleRampCount - 1);
        colors[kSampleRampFirst + i] =
            HsvColor(hue + 0.04 * step, 0.85 - 0.35 * step, 0.35 + 0.6 * step);
    }
    // hue + 0.5 may pass 1; HsvColor wraps it.
    colors[kSampleFrame] = HsvColor(hue + 0.5, 0.9, 0.95);
    MakeDistinct(colors);
    return colors;
}

void DrawLabelPicture(Bitmap& picture, std::string_view label) {
    const int width = picture.Width();
    const int height = picture.Height();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            picture.SetPixelValue(
                x, y, edge ? kSampleFrame : kSampleRampFirst + ((x + y) / 3) % kSampleRampCount);
        }
    }

    const std::vector<std::string> lines = LabelLines(label);
    const int count = static_cast<int>(lines.size());
    int widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, PixelTextWidth(line, 1));
    }
    // The plate leaves a margin of two pixels inside the frame; the lines are a scaled row apart.
    int scale = 1;
    // Scale grows while the next one still fits its text plus plate margin inside the frame. Width
    // 64 with an 11-pixel line reaches scale 5 (55 + 4 ≤ 60) and stops at 6; scale stays 1 even
    // when that does not fit.
    while (widest * (scale + 1) + 4 <= width - 4 &&
           (count * (kPixelFontHeight + 1) - 1) * (scale + 1) + 4 <= height - 4) {
        ++scale;
    }
    const int textWidth = widest * scale;
    // Lines are kPixelFontHeight + 1 rows apart, with no gap after the last.
    const int textHeight = (count * (kPixelFontHeight + 1) - 1) * scale;
    const int left = (width - textWidth) / 2;
    const int top = (height - textHeight) / 2;
    FillPixels(picture, left - 2, top - 2, textWidth + 4, textHeight + 4, kSampleGround);
    for (int i = 0; i < count; ++i) {
        const int lineLeft =
            left + (textWidth - PixelTextWidth(lines[static_cast<std::size_t>(i)], scale)) / 2;
        const int lineTop = top + i * (kPixelFontHeight + 1) * scale;
        // The shadow goes down first, one pixel right and down, so the writing is drawn over it.
        DrawPixelText(picture, lines[static_cast<std::size_t>(i)], lineLeft + 1, lineTop + 1, scale,
                      kSampleShadow);
        DrawPixelText(picture, lines[static_cast<std::size_t>(i)], lineLeft, lineTop, scale,
                      kSampleWriting);
    }
}

}  // namespace common
