// The front ends that draw: the game window (SDL, OpenGL, mouse, touch and keys) and the offscreen
// camera that takes screenshots of a headless run.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/FrontEnd.h"
#include "backends/audio/AudioBackend.h"
#include "backends/render/GameWindow.h"
#include "backends/render/GlRenderer.h"
#include "backends/render/RenderTarget.h"
#include "backends/render/Screenshot.h"
#include "backends/render/WindowInput.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace glacier {
namespace {

// The frames the options want pictures of.
class Screenshots {
public:
    explicit Screenshots(const Options& o) : last_(o.screenshotPath), at_(o.screenshotsAt) {}
    bool DueAt(int64_t frame) const {
        return std::any_of(at_.begin(), at_.end(), [frame](const auto& s) { return s.frame == frame; });
    }
    /// Writes the picture to every path asked for that frame.
    void WriteFrame(int64_t frame, int w, int h, const std::vector<uint8_t>& rgba) const {
        for (const auto& s : at_)
            if (s.frame == frame) Write(s.path, w, h, rgba);
    }
    const std::string& last() const { return last_; }
    static void Write(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
        std::string error;
        if (!WritePng(path, w, h, rgba, error)) std::fprintf(stderr, "glacier: screenshot: %s\n", error.c_str());
    }

private:
    std::string last_;
    std::vector<Options::ScreenshotAt> at_;
};

// Every shown frame's timings, written as CSV at exit (--frame-stats): what the benchmarks of the
// windowed game read. Times are milliseconds; `at` counts from the launch.
class FrameStats {
public:
    explicit FrameStats(std::string path) : path_(std::move(path)) {
        if (!path_.empty()) rows_.reserve(1 << 16);
    }
    bool on() const { return !path_.empty(); }
    static double Now() {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - LaunchTime()).count();
    }
    void BeginFrame() { begin_ = Now(); }
    void InputDone() { input_ = Now(); }
    void LogicDone() { logic_ = Now(); }
    void DrawDone() { draw_ = Now(); }
    /// `compiled`: the drawing passes used for the first time in this frame.
    void Shown(int64_t frame, int compiled) {
        const double shown = Now();
        const bool mainScene = Engine::Get().sceneName() == "MainGame";
        if (frame == 0) MarkStartup("first frame shown");
        if (mainScene && !mainShown_) {
            mainShown_ = true;
            MarkStartup("main page shown");
        }
        rows_.push_back({frame, begin_, input_ - begin_, logic_ - input_, draw_ - logic_, shown - draw_,
                         lastBegin_ < 0 ? 0.0 : begin_ - lastBegin_, mainScene, static_cast<int>(Modules::statusGame),
                         compiled, Engine::Get().time.unscaledTime * 1000.0});
        lastBegin_ = begin_;
    }
    ~FrameStats() {
        if (path_.empty()) return;
        FILE* f = std::fopen(path_.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "glacier: cannot write --frame-stats file %s\n", path_.c_str());
            return;
        }
        std::fprintf(f, "frame,at,input,logic,draw,swap,interval,main_scene,status,compiled,clock\n");
        for (const Row& r : rows_)
            std::fprintf(f, "%lld,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%d,%d,%d,%.3f\n", static_cast<long long>(r.frame), r.at,
                         r.input, r.logic, r.draw, r.swap, r.interval, r.mainScene ? 1 : 0, r.status, r.compiled, r.clock);
        std::fclose(f);
        // Start-up's milestones, next to the frames.
        const std::string marksPath = path_ + ".startup";
        if (FILE* m = std::fopen(marksPath.c_str(), "w")) {
            std::fprintf(m, "mark,at\n");
            const auto [marks, count] = StartupMarks();
            for (int i = 0; i < count; ++i) std::fprintf(m, "%s,%.3f\n", marks[i].what, marks[i].ms);
            std::fclose(m);
        }
    }

private:
    struct Row {
        int64_t frame;
        double at, input, logic, draw, swap, interval;
        bool mainScene;
        int status;
        int compiled;
        double clock;  // the game's own clock (unscaled) after the frame's logic, ms
    };
    std::string path_;
    std::vector<Row> rows_;
    double begin_ = 0, input_ = 0, logic_ = 0, draw_ = 0, lastBegin_ = -1;
    bool mainShown_ = false;
};

// True while a text field takes the keyboard: letters then type instead of steering.
bool TextFieldFocused() {
    std::vector<InputField*> fields;
    for (const auto& root : Engine::Get().roots()) {
        if (root->IsDestroyed() || !root->activeInHierarchy()) continue;
        fields.clear();
        root->GetComponentsInChildren(fields);
        for (const InputField* f : fields)
            if (f->isFocused()) return true;
    }
    return false;
}

class WindowedFrontEnd : public FrontEnd {
public:
    WindowedFrontEnd(const Options& options, std::unique_ptr<GameWindow> window)
        : shots_(options), stats_(options.frameStatsPath), window_(std::move(window)) {}

    bool Init(std::string& why) {
        if (!renderer_->Init(why)) return false;
        MarkStartup("renderer ready");
        ready_ = true;
        // The game plays on without a sound device, silently; it says so once.
        if (!audio_.Open()) std::fprintf(stderr, "glacier: no audio device (%s): playing without sound\n", SDL_GetError());
        MarkStartup("audio open");
        SDL_StartTextInput();
        last_ = SDL_GetPerformanceCounter();
        UpdateViewport();
        return true;
    }

    ~WindowedFrontEnd() override {
        if (ready_ && !shots_.last().empty()) {
            // The scene is still the one of the last frame: draw it once more and keep it.
            Draw();
            Screenshots::Write(shots_.last(), vp_.width, vp_.height, GlRenderer::ReadPixels(vp_));
        }
        renderer_.reset();  // its GL objects go while the context still exists
        window_.reset();
        audio_.Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool BeginFrame(int64_t) override {
        stats_.BeginFrame();
        Input::BeginFrame();
        if (pendingUp_) {
            Input::PointerUp(*pendingUp_);
            pendingUp_.reset();
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit_ = true; break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateViewport(); break;
                        // Alt-tab, another window in front, minimising, a screen lock.
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED: Input::SetFocus(false); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: Input::SetFocus(true); break;
                        default: break;
                    }
                    break;
                // A phone sends the app to the background and brings it back.
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND: Input::SetFocus(false); break;
                case SDL_APP_DIDENTERFOREGROUND: Input::SetFocus(true); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && !gestures_.busy()) Input::PointerDown(ToScreen(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (!gestures_.busy()) Input::PointerMove(ToScreen(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button != SDL_BUTTON_LEFT || gestures_.busy()) break;
                    // A click shorter than a frame still shows the game a press and a release.
                    if (Input::GetMouseButtonDown()) pendingUp_ = ToScreen(e.button.x, e.button.y);
                    else Input::PointerUp(ToScreen(e.button.x, e.button.y));
                    break;
                case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
                case SDL_KEYDOWN: Key(e.key); break;
                default: break;
            }
        }
        if (!Input::GetMouseButton() || gestures_.busy()) gestures_.Step();
        stats_.InputDone();
        return !quit_;
    }

    double FrameSeconds() override {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        if (first_) {
            first_ = false;
            return 1.0 / 60.0;
        }
        return std::clamp(dt, 0.0, 0.25);
    }

    void EndFrame(int64_t frame) override {
        stats_.LogicDone();
        audio_.Update();  // the sound players as this frame left them
        Draw();
        if (shots_.DueAt(frame)) shots_.WriteFrame(frame, vp_.width, vp_.height, GlRenderer::ReadPixels(vp_));
        stats_.DrawDone();
        window_->Swap();
        const int compiled = renderer_->firstUses();
        stats_.Shown(frame, compiled - compiled_);
        compiled_ = compiled;
        if (frame == 0) {
            // The game's clock starts once the first picture is on the screen: the loading
            // scene's timed waits count from what the player sees, not from the work before it.
            last_ = SDL_GetPerformanceCounter();
            return;
        }
        // Hold the game's frame rate where vertical sync does not (no sync, a faster screen).
        const int target = Engine::Get().time.targetFrameRate;
        if (target > 0) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            const double wait = 1.0 / target - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }

private:
    void UpdateViewport() {
        window_->DrawableSize(dw_, dh_);
        vp_ = FitPortrait(dw_, dh_);
        Screen::width = vp_.width;
        Screen::height = vp_.height;
    }
    void Draw() {
        RenderTarget::BindDefault();
        // The first frames (the loading screen's) each do one piece of the renderer's preparing,
        // so the first frame of the world finds its programs ready.
        if (!renderer_->prepared()) renderer_->PrepareStep(vp_, dw_, dh_);
        renderer_->Render(vp_, dw_, dh_);
    }
    Vec2 ToScreen(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_->window(), &ww, &wh);
        const float sx = static_cast<float>(dw_) / static_cast<float>(std::max(ww, 1));
        const float sy = static_cast<float>(dh_) / static_cast<float>(std::max(wh, 1));
        return DrawableToScreen({static_cast<float>(x) * sx, static_cast<float>(y) * sy}, vp_, dh_);
    }
    void Key(const SDL_KeyboardEvent& k) {
        if (k.repeat) return;
        const SDL_Keycode key = k.keysym.sym;
        if (key == SDLK_F11) {
            window_->ToggleFullscreen();
            return;
        }
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
            Input::KeyDown(KeyCode::Escape);  // the device's back key
            return;
        }
        if (key == SDLK_BACKSPACE) Input::KeyDown(KeyCode::Backspace);
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) Input::KeyDown(KeyCode::Enter);
        if (TextFieldFocused()) return;  // the keys type into the field instead
        auto swipe = [&](KeyCode code, KeyGesture g) {
            Input::KeyDown(code);
            gestures_.Push(g);
        };
        switch (key) {
            case SDLK_LEFT: case SDLK_a: swipe(KeyCode::Left, KeyGesture::SwipeLeft); break;
            case SDLK_RIGHT: case SDLK_d: swipe(KeyCode::Right, KeyGesture::SwipeRight); break;
            case SDLK_UP: case SDLK_w: swipe(KeyCode::Up, KeyGesture::SwipeUp); break;
            case SDLK_DOWN: case SDLK_s: swipe(KeyCode::Down, KeyGesture::SwipeDown); break;
            case SDLK_SPACE: swipe(KeyCode::Space, KeyGesture::DoubleTap); break;
            case SDLK_RETURN: case SDLK_KP_ENTER: gestures_.Push(KeyGesture::Tap); break;
            default: break;
        }
    }

    Screenshots shots_;
    FrameStats stats_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<GlRenderer> renderer_ = std::make_unique<GlRenderer>();  // goes before the window
    KeyGestures gestures_;
    AudioBackend audio_;
    Viewport vp_;
    int dw_ = 480, dh_ = 800;
    std::optional<Vec2> pendingUp_;
    Uint64 last_ = 0;
    bool first_ = true;
    bool quit_ = false;
    bool ready_ = false;
    int compiled_ = 0;  // the renderer's first uses of passes up to the last frame
};

// Draws the frames a headless run wants pictures of, and the game's render textures, into hidden
// framebuffers; the run itself (input, frame time) is the wrapped front end's. Without a window it
// opens its hidden one when the first render texture appears (a race's pictures of the screen).
class CaptureFrontEnd : public FrontEnd {
public:
    CaptureFrontEnd(const Options& options, std::unique_ptr<FrontEnd> inner, std::unique_ptr<GameWindow> window)
        : shots_(options), inner_(std::move(inner)), window_(std::move(window)) {}

    bool Init(std::string& why) {
        if (!window_) {
            window_ = OpenHiddenWindow(why);
            if (!window_) return false;
        }
        // The GL objects are made only once there is a context to hold them.
        renderer_ = std::make_unique<GlRenderer>();
        target_ = std::make_unique<RenderTarget>();
        if (!renderer_->Init(why)) return false;
        if (!target_->Resize(Screen::width, Screen::height)) {
            why = "no offscreen framebuffer";
            return false;
        }
        ready_ = true;
        return true;
    }
    ~CaptureFrontEnd() override {
        if (!window_) return;  // never needed a renderer
        if (ready_ && !shots_.last().empty()) {
            std::vector<uint8_t> picture = Draw();
            Screenshots::Write(shots_.last(), target_->width(), target_->height(), picture);
        }
        target_.reset();  // GL objects go while the context still exists
        renderer_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool BeginFrame(int64_t frame) override { return inner_->BeginFrame(frame); }
    double FrameSeconds() override { return inner_->FrameSeconds(); }
    void EndFrame(int64_t frame) override {
        inner_->EndFrame(frame);
        if (!ready_ && !failed_ && !RenderTexture::All().empty()) {
            std::string why;
            if (!Init(why)) {
                failed_ = true;
                std::fprintf(stderr, "glacier: no offscreen renderer for render textures: %s\n", why.c_str());
            }
        }
        if (!ready_) return;
        if (shots_.DueAt(frame)) {
            std::vector<uint8_t> picture = Draw();
            shots_.WriteFrame(frame, target_->width(), target_->height(), picture);
        } else if (!RenderTexture::All().empty()) {
            renderer_->RenderTextures();
        }
    }
    bool headless() const override { return inner_->headless(); }

    static std::unique_ptr<GameWindow> OpenHiddenWindow(std::string& why) {
        // No window is shown: the offscreen video driver (Mesa on EGL) needs no display at all.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        GameWindow::Config cfg;
        cfg.visible = false;
        cfg.resizable = false;
        cfg.vsync = false;
        cfg.width = Screen::width;
        cfg.height = Screen::height;
        return GameWindow::Open(cfg, why);
    }

private:
    std::vector<uint8_t> Draw() {
        target_->Resize(Screen::width, Screen::height);
        target_->Bind();
        renderer_->Render({0, 0, target_->width(), target_->height()}, target_->width(), target_->height());
        return target_->Read();
    }

    Screenshots shots_;
    std::unique_ptr<FrontEnd> inner_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
    bool ready_ = false;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<FrontEnd> MakeWindowedFrontEnd(const Options& options, std::string& why) {
    GameWindow::Config cfg;
    cfg.width = options.windowWidth;
    cfg.height = options.windowHeight;
    auto window = GameWindow::Open(cfg, why);
    if (!window) return nullptr;
    MarkStartup("window open");
    auto fe = std::make_unique<WindowedFrontEnd>(options, std::move(window));
    if (!fe->Init(why)) return nullptr;
    return fe;
}

std::unique_ptr<FrontEnd> MakeCaptureFrontEnd(const Options& options, std::unique_ptr<FrontEnd> inner, std::string& why) {
    auto window = CaptureFrontEnd::OpenHiddenWindow(why);
    if (!window) return nullptr;
    auto fe = std::make_unique<CaptureFrontEnd>(options, std::move(inner), std::move(window));
    if (!fe->Init(why)) return nullptr;
    return fe;
}

std::unique_ptr<FrontEnd> MakeLazyCaptureFrontEnd(const Options& options, std::unique_ptr<FrontEnd> inner) {
    return std::make_unique<CaptureFrontEnd>(options, std::move(inner), nullptr);
}

}  // namespace glacier
