#pragma once

#include "gamelayout.h"
#include "platform/twips.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

// The pictures the splash and the main window show at start. The build draws
// them beforehand (tools/bakeartwork reads this file), so that a start copies
// them rather than drawing them.
namespace StartPictures {

// A picture on the splash window: its object name, its file among the
// program's artwork and where it is, in twips.
struct SplashPicture {
    const char* name;
    std::string_view file;
    Twips::Rect rect;
};

inline constexpr std::array<SplashPicture, 2> Splash { {
    { "imgLogo", "program.svg", { 600, 555, 1815, 2385 } },
    { "Image1", "splash_second.svg", { 4440, 1080, 1560, 825 } },
} };

// The program's icon, at the sizes an X11 window is given it.
inline constexpr std::string_view WindowIcon = "program.svg";
inline constexpr std::array<int, 4> WindowIconSizes { 16, 32, 64, 128 };

// The pixel ratios they are drawn at beforehand.
inline constexpr std::array<int, 2> PixelRatios { 1, 2 };

// A picture file at a size in pixels, at a pixel ratio of 1.
struct Picture {
    std::string_view file;
    int width = 0;
    int height = 0;

    friend bool operator==(const Picture&, const Picture&) = default;
};

// Each picture shown at start once, at each size it is shown at: the games'
// artwork at the size of their pictures, the splash's, and the window icon.
inline std::vector<Picture> all()
{
    std::vector<Picture> pictures;
    const auto add = [&pictures](std::string_view file, int width, int height) {
        const Picture picture { file, width, height };
        if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end())
            pictures.push_back(picture);
    };
    const auto addAt = [&add](std::string_view file, const Twips::Rect& rect) {
        add(file, Twips::toPixels(rect.width), Twips::toPixels(rect.height));
    };
    for (const GameLayout& layout : GameLayouts) {
        addAt(layout.artwork, layout.menuPicture);
        addAt(layout.artwork, layout.logo);
    }
    for (const SplashPicture& picture : Splash)
        addAt(picture.file, picture.rect);
    for (int size : WindowIconSizes)
        add(WindowIcon, size, size);
    return pictures;
}

} // namespace StartPictures
