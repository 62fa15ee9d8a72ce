/*
 * Moves small pictures of a race between devices: a timer asks for a capture, a later Update
 * collects and encodes it, and the bytes go to the room service. Incoming bytes are decoded,
 * cropped and put into one named texture that the panel's image shows. Two components share this
 * path: one is either writer or reader and streams object state, the other does both through a
 * remote call. Buffers must be made before the first capture is taken, which both components do as
 * they start.
 */
#include "online/liveview/SendViewEnemy.h"

#include <algorithm>
#include <cstdio>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Rooms.h"

namespace glacier {

namespace {
constexpr float kCaptureSeconds = 0.1f;
}  // namespace

JpegCodec& LiveViewBase::codec() {
    if (!codec_) codec_ = std::make_shared<JpegCodec>();
    return *codec_;
}

// The limit itself still passes: with maxPing at 500, a ping of 500 captures and 501 does not.
bool LiveViewBase::CaptureAllowed() const {
    return Modules::startViewOnline && RoomServices::Rooms().pingMs() <= maxPing;
}

// Clamps the size first, since the rectangle, the buffers and later the render texture all rely on
// it; 60 x 80 gives 14400 bytes. Any earlier `rectImage` is replaced by the whole picture.
void LiveViewBase::MakeBuffers(bool send, bool receive) {
    widthImage = std::clamp(widthImage, 1, RenderTexture::kMaxSize);
    heighImage = std::clamp(heighImage, 1, RenderTexture::kMaxSize);
    rectImage = {0, 0, widthImage, heighImage};
    const size_t size = static_cast<size_t>(widthImage) * static_cast<size_t>(heighImage) * 3;
    if (send) sendImage.assign(size, 0);
    if (receive) receiveImage.assign(size, 0);
}

void LiveViewBase::RequestCapture() {
    if (!CaptureAllowed()) return;
    // Made on the first allowed capture, so an object that never captures has no render texture.
    // Its size is fixed from then on.
    if (!myRender) {
        myRender = RenderTexture::Create("liveView.send." + std::to_string(viewId), widthImage, heighImage);
        myRender->live = false;  // drawn only for a capture
    }
    // Set on each request, so a changed `cameraRender` takes effect at the next capture.
    myRender->camera = cameraRender;
    myRender->RequestRead();  // a capture still on its way is not asked twice
}

bool LiveViewBase::TakeCapture() {
    // False until a requested read has arrived, so this can be polled every frame.
    if (!myRender || !myRender->TakePixels(pixels_)) return false;
    // The read came back after the race ended: nothing more goes out.
    if (!Modules::startViewOnline) return false;
    const int tw = myRender->width(), th = myRender->height();
    // The rectangle's part of the texture, at (0, 0) of the capture buffer.
    const int x0 = std::clamp(rectImage.x, 0, tw), y0 = std::clamp(rectImage.y, 0, th);
    // Bounded by both the texture and the capture buffer, so the copy stays inside each. A part of
    // the buffer outside the rectangle keeps its earlier pixels and is still encoded.
    const int w = std::clamp(rectImage.width, 0, std::min(tw - x0, widthImage));
    const int h = std::clamp(rectImage.height, 0, std::min(th - y0, heighImage));
    if (w <= 0 || h <= 0) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The source has 4 bytes a pixel in rows of `tw`, the target 3 in rows of
            // `widthImage`. With a 60-wide texture and no offset, pixel (2, 1) is read at byte 248
            // and written at byte 186.
            const uint8_t* p = &pixels_[(static_cast<size_t>(y0 + y) * tw + static_cast<size_t>(x0 + x)) * 4];
            uint8_t* q = &sendImage[(static_cast<size_t>(y) * widthImage + static_cast<size_t>(x)) * 3];
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
        }
    if (!codec().Encode(sendImage.data(), widthImage, heighImage, byteImage)) return false;
    ++counts.captured;
    return true;
}

// Returns true only when a picture was put on `image`. An empty frame counts as received but not
// as dropped.
bool LiveViewBase::ShowFrame(const std::vector<std::uint8_t>& bytes, Image* image, bool wholeFrame) {
    ++counts.received;
    // The byte limit is the codec's default, but the size limit is this object's own, so both
    // devices need matching sizes: a larger frame is refused.
    const JpegCaps caps{JpegCaps{}.maxBytes, widthImage, heighImage};
    int w = receivedWidth_, h = receivedHeight_;
    const JpegCodec::Decoded result = codec().Decode(bytes, caps, receiveImage, w, h);
    if (result == JpegCodec::Decoded::Empty) return false;  // no data: the previous picture stays
    if (result != JpegCodec::Decoded::Ok) {
        // Only the first drop is logged; later ones just raise the count that Finish reports.
        if (counts.dropped++ == 0) {
            char line[160];
            std::snprintf(line, sizeof line, "live picture %d: a frame of %zu bytes was dropped (%s)", viewId, bytes.size(),
                          result == JpegCodec::Decoded::TooManyBytes ? "too many bytes"
                          : result == JpegCodec::Decoded::TooLarge   ? "larger than the picture"
                                                                     : "not a JPEG picture");
            Log::Write(line);
        }
        return false;
    }
    // Replaces the last encoded frame as well, so an object that both sends and receives has to
    // send its capture before it shows another frame.
    byteImage = bytes;
    receivedWidth_ = w;
    receivedHeight_ = h;
    if (!image) return false;
    // The shown part: the rectangle within what arrived, or all of it.
    RectInt r = wholeFrame ? RectInt{0, 0, w, h} : rectImage;
    r.x = std::clamp(r.x, 0, w);
    r.y = std::clamp(r.y, 0, h);
    // The origin is clamped first because the width depends on it: x = 10 and width = 60 in a
    // 60-wide frame leave 50 columns.
    r.width = std::clamp(r.width, 0, w - r.x);
    r.height = std::clamp(r.height, 0, h - r.y);
    if (r.width <= 0 || r.height <= 0) return false;
    shown_.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const uint8_t* p = &receiveImage[(static_cast<size_t>(r.y + y) * w + static_cast<size_t>(r.x + x)) * 3];
            uint8_t* q = &shown_[(static_cast<size_t>(y) * r.width + static_cast<size_t>(x)) * 4];
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            q[3] = 255;
        }
    // The name is the same for every frame, so each picture takes the place of the one before.
    TextureLibrary::Set(kPictureName, r.width, r.height, shown_);
    image->sprite = kPictureName;
    image->color = Color::white();
    if (GameObject* loading = imageLoading.get()) loading->SetActive(false);
    ++counts.shown;
    return true;
}

void LiveViewBase::Finish(const char* what) {
    myRender.reset();
    char line[220];
    std::snprintf(line, sizeof line,
                  "live picture %d (%s), %.1f s racing: captured %d, sent %d, received %d, shown %d, dropped %d", viewId,
                  what, counts.racingSeconds, counts.captured, counts.sent, counts.received, counts.shown, counts.dropped);
    Log::Write(line);
}

// ---------------------------------------------------------------------------------------------

void SendViewEnemyNew::CallStart() {
    statusSend = false;
    // Drops the timer of an earlier start, so calling this again does not capture twice as often,
    // and a writer turned reader stops capturing.
    CancelInvoke("UpdateSendImage");
    MakeBuffers(isWriting, !isWriting);
    if (isWriting) InvokeRepeating("UpdateSendImage", &SendViewEnemyNew::UpdateSendImage, kCaptureSeconds, kCaptureSeconds);
}

void SendViewEnemyNew::UpdateSendImage() { RequestCapture(); }

// Collects and streams in the same Update, so a finished capture goes out without waiting for the
// next timer tick.
void SendViewEnemyNew::Update() {
    if (Modules::startViewOnline) counts.racingSeconds += Engine::Get().time.deltaTime;
    if (!isWriting) return;
    if (TakeCapture()) statusSend = true;
    StreamWrite();
}

void SendViewEnemyNew::StreamWrite() {
    if (!Modules::startViewOnline || !statusSend) return;
    // Cleared before sending, so a frame the room service refuses is not retried; the next capture
    // takes its place.
    statusSend = false;  // each frame goes out once
    if (RoomServices::Rooms().SendState(viewId, byteImage)) ++counts.sent;
}

void SendViewEnemyNew::StreamRead(const std::vector<std::uint8_t>& bytes) {
    // Frames turned away here never reach ShowFrame, so they are not in the received count.
    if (isWriting || !Modules::startViewOnline || !myImage) return;
    ShowFrame(bytes, myImage.get(), false);
}

void SendViewEnemyNew::OnDestroy() { Finish(isWriting ? "writer" : "reader"); }

// ---------------------------------------------------------------------------------------------

void SendViewEnemy::Start() {
    MakeBuffers(true, true);
    InvokeRepeating("UpdateSendImage", &SendViewEnemy::UpdateSendImage, kCaptureSeconds, kCaptureSeconds);
}

void SendViewEnemy::UpdateSendImage() { RequestCapture(); }

void SendViewEnemy::Update() {
    if (Modules::startViewOnline) counts.racingSeconds += Engine::Get().time.deltaTime;
    // The order matters: TakeCapture fills `byteImage`, and the call is made only when it
    // succeeded. `sent` rises only if the room service accepts the call.
    if (TakeCapture() && RoomServices::Rooms().Call(viewId, "SendImage", RoomTarget::All, byteImage)) ++counts.sent;
}

// Does not look at the race state, so a frame that arrives after the race is still shown. Without
// `myImage` it is decoded and counted but not displayed.
void SendViewEnemy::SendImage(const std::vector<std::uint8_t>& bytes) { ShowFrame(bytes, myImage.get(), true); }

void SendViewEnemy::OnDestroy() { Finish("both"); }

}  // namespace glacier
