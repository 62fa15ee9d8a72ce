#pragma once
// The opponent's live picture in a race. Each device photographs its own screen ten times a second
// at 60 x 80 through a render texture of the race camera, encodes it as JPEG and streams it; the
// other device checks and decodes each frame and shows it in the live-view panel, keeping the
// last good picture when a frame is bad or none comes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/liveview/JpegCodec.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace glacier {

/// A rectangle of whole pixels, from the top left.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
};

/// What one live-view object has done over its life (the race tests count these).
struct LiveViewCounts {
    int captured = 0;  // own screen pictures encoded
    int sent = 0;      // frames handed to the room service
    int received = 0;  // frames that arrived
    int shown = 0;     // frames decoded and shown
    int dropped = 0;   // frames refused (too many bytes, a header past the caps, broken data)
    double racingSeconds = 0;  // game time the object spent in a running race
};

/// The capture and the display the two live-view components share.
class LiveViewBase {
public:
    Ref<Camera> cameraRender;                 // the race camera the own screen is drawn with (none: the main camera)
    std::shared_ptr<RenderTexture> myRender;  // what the camera draws into, made at the start
    int widthImage = 60, heighImage = 80;
    int maxPing = 500;  // milliseconds; above it nothing is captured
    int viewId = 0;     // the object's network identity
    std::vector<std::uint8_t> sendImage, receiveImage;  // RGB, made once and reused
    std::vector<std::uint8_t> byteImage;                // the last encoded (or received) frame
    RectInt rectImage{0, 0, 60, 80};
    Ref<GameObject> imageLoading;  // a waiting indicator, hidden once a picture shows
    LiveViewCounts counts;

    /// True when a frame may be captured now: the race runs and the ping is within the limit.
    bool CaptureAllowed() const;
    /// The name under which received pictures are shown: one for the opponent's live picture,
    /// which stays with the panel after the race's objects are gone (the result shows over it).
    static constexpr const char* kPictureName = "liveView";

protected:
    /// Sizes the rectangle and the buffers for `widthImage` x `heighImage`.
    void MakeBuffers(bool send, bool receive);
    /// Asks the render texture for the pixels of its next drawing (they arrive a frame or more later).
    void RequestCapture();
    /// When a capture arrived: copies its rectangle into `sendImage` and encodes it into `byteImage`.
    bool TakeCapture();
    /// Checks, decodes and shows one received frame on `image` (a picture of the rectangle's part
    /// of it, or of all of it); a bad frame is dropped and the previous picture stays.
    bool ShowFrame(const std::vector<std::uint8_t>& bytes, Image* image, bool wholeFrame);
    /// Frees the render texture and logs the counts.
    void Finish(const char* what);

private:
    JpegCodec& codec();
    std::shared_ptr<JpegCodec> codec_;  // made on first use (copies of the object share it)
    std::vector<std::uint8_t> pixels_, shown_;
    int receivedWidth_ = 0, receivedHeight_ = 0;
};

/// On each of the two live-view objects of the start handshake: the writer captures and streams
/// its own screen, the reader shows what the opponent streams for its object.
class SendViewEnemyNew : public Behaviour<SendViewEnemyNew>, public LiveViewBase {
public:
    Ref<Image> myImage;  // where received frames show
    bool isWriting = true;
    bool statusSend = false;  // a new frame waits to be sent

    /// Starts the object as a writer or a reader once `myImage` and `isWriting` are set.
    void CallStart();
    /// Writer, every 0.1 s: captures a frame while racing with a ping within the limit.
    void UpdateSendImage();
    /// Writer: hands the new frame, if there is one, to the room service as the object's state.
    void StreamWrite();
    /// Reader: a state frame streamed for this object.
    void StreamRead(const std::vector<std::uint8_t>& bytes);

    void Update() override;
    void OnDestroy() override;
};

/// A variant that starts by itself with both buffers, sends every frame to all players (itself
/// included) as the remote call "SendImage" and shows every frame it receives on `myImage` as it is.
class SendViewEnemy : public Behaviour<SendViewEnemy>, public LiveViewBase {
public:
    Ref<Image> myImage;

    void Start() override;
    /// Every 0.1 s: captures a frame while racing with a ping within the limit.
    void UpdateSendImage();
    /// The remote call "SendImage" with a frame.
    void SendImage(const std::vector<std::uint8_t>& bytes);

    void Update() override;
    void OnDestroy() override;
};

}  // namespace glacier
