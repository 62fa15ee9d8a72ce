#include "backends/render/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>

#ifdef GLACIER_SANITIZE
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace glacier {

#ifdef GLACIER_SANITIZE
namespace {

// The sanitizer build only: every library loaded so far (the GL driver's among them) stays mapped
// when the video system quits and unloads the driver. LeakSanitizer looks at exit; memory the
// driver keeps for the process is then still reachable from its globals, or at least named after
// its library (tests/sanitizers/lsan.supp), instead of reading as leaks of an unknown module.
void KeepLoadedLibrariesMapped() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace
#endif

std::unique_ptr<GameWindow> GameWindow::Open(const Config& config, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GameWindow> w(new GameWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= config.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // Desktop GL 3.3 core first, then GL ES 3.0 (phones, and desktops that only offer ES).
    const int profiles[2][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    for (const auto& p : profiles) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      config.width, config.height, flags);
        if (!w->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) break;
        error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) return nullptr;
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
#ifdef GLACIER_SANITIZE
    KeepLoadedLibrariesMapped();
#endif
    // The offscreen driver's surface has no screen to present to, so its swap hands nothing to
    // the rasteriser: without a flush a frame would be drawn only at the next frame's first
    // call, which then pays for two.
    const char* driver = SDL_GetCurrentVideoDriver();
    w->flushOnSwap_ = driver && std::strcmp(driver, "offscreen") == 0;
    error.clear();
    return w;
}

GameWindow::~GameWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void GameWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GameWindow::Swap() {
    SDL_GL_SwapWindow(window_);
    if (flushOnSwap_) glFlush();
}

void GameWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace glacier
