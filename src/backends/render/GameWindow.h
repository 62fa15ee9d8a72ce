#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace glacier {

/// An SDL window with an OpenGL 3.3 core context (ES 3.0 where desktop GL is missing), or a
/// hidden one for rendering offscreen (SDL_VIDEODRIVER=offscreen, Mesa on EGL: no X server).
class GameWindow {
public:
    struct Config {
        int width = 480, height = 800;
        bool visible = true;
        bool resizable = true;
        bool vsync = true;
        std::string title = "Glacier Sprint Hero";
    };
    /// Opens the window and makes its context current; nullptr with `error` set when it cannot.
    static std::unique_ptr<GameWindow> Open(const Config& config, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* window() const { return window_; }
    /// Size of the drawable in pixels (the window's size times its pixel density).
    void DrawableSize(int& width, int& height) const;
    void Swap();
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

private:
    GameWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool flushOnSwap_ = false;  // the offscreen driver: a swap does not hand the frame on
};

}  // namespace glacier
