/*
 * Drives the live view of an online race, first piece by piece and then as one path. The codec
 * tests feed good and broken frames to the decoder, the LiveView tests play the network with a
 * recording fake and the renderer with hand-delivered pixels, and the last test lets the real
 * renderer draw and read back. A frame goes from render texture to JPEG to room state on the
 * writing side, and from StreamRead to the image's sprite on the reading side. Room service, race
 * switch and texture library are global, so the fixtures clear them after each test.
 */
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "online/liveview/JpegCodec.h"
#include "online/liveview/SendViewEnemy.h"
#include "platform/Rooms.h"
#include "render/GlFixture.h"

using namespace glacier;
using namespace glacier::test;

namespace {

// One flat colour over the whole picture, so a test may probe any pixel. The EXPECT records a
// failed encode but does not stop the caller, which then goes on with whatever `out` holds.
std::vector<uint8_t> Jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    JpegCodec codec;
    std::vector<uint8_t> out;
    EXPECT_TRUE(codec.Encode(rgb.data(), w, h, out));
    return out;
}

// JPEG loses a little even on flat colours, hence the tolerance: with 12, an expected 200 accepts
// 188 to 212. The bytes are promoted to int before the subtraction, so a negative difference
// reaches std::abs intact.
bool NearRgb(const uint8_t* p, uint8_t r, uint8_t g, uint8_t b, int tol = 12) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
}

// A good 60 x 80 frame, and what a peer could send instead.
struct Frames {
    // Has to stay the first member: `padded` and `truncated` are built from it, and members are
    // initialised in the order of their declaration.
    std::vector<uint8_t> good = Jpeg(60, 80, 200, 30, 30);
    std::vector<uint8_t> padded = [this] {  // a real picture with junk after it, past the byte cap
        std::vector<uint8_t> v = good;
        // Grows the frame to 16385 bytes. The picture in front stays whole, so only a check of the
        // byte count can refuse it.
        v.resize(16 * 1024 + 1, 0);
        return v;
    }();
    // Twice the width and height of the good frame but otherwise valid, so nothing except its
    // dimensions speaks against it.
    std::vector<uint8_t> larger = Jpeg(120, 160, 30, 200, 30);
    // A JPEG starts with the bytes FF D8, so this fails at the header already.
    std::vector<uint8_t> garbage = std::vector<uint8_t>(500, 0x41);
    // The header is kept and only the last 64 bytes are gone, so the failure shows up in the
    // picture data, not before.
    std::vector<uint8_t> truncated{good.begin(), good.end() - 64};
};

TEST(JpegCodec, OnlyFramesWithinTheCapsAreDecodedAndABadOneLeavesThePictureAlone) {
    const Frames f;
    JpegCodec codec;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_EQ(codec.Decode(f.good, JpegCaps{}, rgb, w, h), JpegCodec::Decoded::Ok);
    ASSERT_EQ(w, 60);
    ASSERT_EQ(h, 80);
    ASSERT_EQ(rgb.size(), 60u * 80u * 3u);
    // Row 40, column 30, the middle of the picture: (40 * 60 + 30) * 3 = byte 7290.
    EXPECT_TRUE(NearRgb(&rgb[(40 * 60 + 30) * 3], 200, 30, 30));
    const std::vector<uint8_t> before = rgb;
    using D = JpegCodec::Decoded;
    const struct {
        const char* what;
        // The `{}` of the empty case binds this reference to a temporary vector. Brace
        // initialisation of the aggregate extends that temporary's life to the array's, so the
        // loop may still read it.
        const std::vector<uint8_t>& bytes;
        D expected;
    } cases[] = {
        {"empty", {}, D::Empty},
        {"more bytes than a state frame", f.padded, D::TooManyBytes},
        {"a header past the picture size", f.larger, D::TooLarge},
        {"not a JPEG", f.garbage, D::BadHeader},
        {"cut short", f.truncated, D::BadData},
    };
    // The cases share one codec and the buffers of the good decode, so each of them must leave
    // both the pixels and the codec fit for the next.
    for (const auto& c : cases) {
        EXPECT_EQ(codec.Decode(c.bytes, JpegCaps{}, rgb, w, h), c.expected) << c.what;
        EXPECT_EQ(rgb, before) << c.what;
        EXPECT_EQ(w, 60) << c.what;
    }
}

// The recording room service, in a room, and a race running.
class LiveView : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        TextureLibrary::Clear();
        rooms.Connect("v1.0");
        RoomEvent joined;
        joined.kind = RoomEvent::Kind::JoinedRoom;
        joined.actor = joined.master = 1;
        joined.room = "R";
        rooms.Deliver(joined);
        rooms.Pump();
        // Drops what connecting and joining recorded, so that a test counts only the messages of
        // its own components.
        rooms.sent.clear();
        RoomServices::rooms = &rooms;
        Modules::startViewOnline = true;
    }
    void TearDown() override {
        Engine::Get().Reset();
        // `rooms` dies with the fixture; the global pointer must not outlive it into the next
        // test.
        RoomServices::rooms = nullptr;
        Modules::startViewOnline = false;
        TextureLibrary::Clear();
    }
    // The fields are filled in before CallStart, so the start already sees its role and target.
    // Calling it by hand fixes the moment the component's clock begins, which the frame counts in
    // the tests rely on.
    SendViewEnemyNew* Make(bool writing, Image* shownOn = nullptr) {
        GameObject* go = GameObject::Create(writing ? "PreSyncServer(Clone)" : "PreSyncClient(Clone)");
        auto* v = go->AddComponent<SendViewEnemyNew>();
        v->viewId = writing ? 1001 : 2001;
        v->isWriting = writing;
        v->myImage = shownOn;
        v->CallStart();
        return v;
    }
    // Plays the renderer for a texture that was asked for its pixels: every pixel one colour.
    static bool DeliverColour(RenderTexture* tex, uint8_t r, uint8_t g, uint8_t b) {
        // False means that no capture was waiting, so the result also tells a test whether the
        // writer asked for one.
        if (!tex || !tex->readPending()) return false;
        EXPECT_TRUE(tex->MarkDrawn());
        std::vector<uint8_t> rgba(static_cast<size_t>(tex->width()) * tex->height() * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
        }
        tex->DeliverPixels(rgba.data(), false);
        return true;
    }
    FakeRooms rooms;
};

TEST_F(LiveView, TheReaderShowsGoodFramesAndKeepsThePreviousPictureForBadOnes) {
    GameObject* panel = GameObject::Create("Image");
    Image* image = panel->AddComponent<Image>();
    GameObject* loading = GameObject::Create("ImageLoading");
    SendViewEnemyNew* reader = Make(false, image);
    reader->imageLoading = loading;
    const Frames f;
    reader->StreamRead(f.good);
    const TextureLibrary::Picture* pic = TextureLibrary::Find(image->sprite);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width, 60);
    EXPECT_EQ(pic->height, 80);
    // The library keeps four bytes a pixel where the codec gives three, hence the factor 4 for the
    // same middle pixel.
    EXPECT_TRUE(NearRgb(&pic->rgba[(40 * 60 + 30) * 4], 200, 30, 30));
    EXPECT_FALSE(loading->activeSelf());
    // An unchanged version is the test's proof that a frame did not replace the picture, without
    // comparing pixels.
    const uint64_t version = pic->version;
    for (const auto* bad : {&f.padded, &f.larger, &f.garbage, &f.truncated}) reader->StreamRead(*bad);
    reader->StreamRead({});  // no data at all
    EXPECT_EQ(TextureLibrary::Find(image->sprite)->version, version);
    EXPECT_EQ(reader->counts.shown, 1);
    // Five calls but four drops: the empty read is no frame and is not counted.
    EXPECT_EQ(reader->counts.dropped, 4);
    // After the race nothing is shown any more.
    Modules::startViewOnline = false;
    reader->StreamRead(Jpeg(60, 80, 30, 30, 200));
    EXPECT_EQ(TextureLibrary::Find(image->sprite)->version, version);
    // The race's objects go when the room is left; the last picture stays under the result.
    GameObject::Destroy(reader->gameObject());
    // Destroy takes effect as a frame runs, so one is needed before looking at what is left.
    Engine::Get().RunFrames(1);
    ASSERT_NE(TextureLibrary::Find(image->sprite), nullptr);
    EXPECT_EQ(TextureLibrary::Find(image->sprite)->version, version);
}

TEST_F(LiveView, TheWriterCapturesEveryTenthOfASecondWhileThePingIsWithinTheLimit) {
    // The limit is inclusive: 500 ms still captures, 501 ms does not.
    for (const auto& [ping, captures] : {std::pair{500, true}, std::pair{501, false}}) {
        Engine::Get().Reset();
        rooms.states.clear();
        rooms.SetPing(ping);
        SendViewEnemyNew* writer = Make(true);
        // Frames last 1/60 s: five are 0.083 s, and the six that follow pass the 0.1 s mark.
        Engine::Get().RunFrames(5);  // not yet 0.1 s
        EXPECT_EQ(writer->myRender, nullptr) << ping;
        for (int step = 0; step < 3; ++step) {
            Engine::Get().RunFrames(6);  // the next tenth of a second
            EXPECT_EQ(DeliverColour(writer->myRender.get(), 30, 200, 30), captures) << ping << " ms, step " << step;
            Engine::Get().RunFrames(1);  // the pixels are taken, encoded and sent in the next frame
        }
        ASSERT_EQ(rooms.states.size(), captures ? 3u : 0u) << ping;
        if (!captures) continue;
        // Each frame went out once, as a 60 x 80 JPEG of what was drawn.
        Engine::Get().RunFrames(2);
        // No new pixels were delivered in these frames, so a fourth state could only be an old
        // frame sent again.
        EXPECT_EQ(rooms.states.size(), 3u);
        JpegCodec codec;
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        ASSERT_EQ(codec.Decode(rooms.states.back(), JpegCaps{}, rgb, w, h), JpegCodec::Decoded::Ok);
        EXPECT_TRUE(NearRgb(&rgb[(10 * 60 + 50) * 3], 30, 200, 30));
        EXPECT_EQ(rooms.sent.back(), "state 1001 " + std::to_string(rooms.states.back().size()));
        EXPECT_EQ(writer->counts.sent, 3);
    }
}

TEST_F(LiveView, APictureThatComesBackAfterTheRaceIsNotSent) {
    SendViewEnemyNew* writer = Make(true);
    // Seven frames are 0.117 s: one capture has been asked for and its pixels are still
    // outstanding when the race ends.
    Engine::Get().RunFrames(7);
    Modules::startViewOnline = false;
    EXPECT_TRUE(DeliverColour(writer->myRender.get(), 1, 2, 3));
    // Twelve frames are 0.2 s, time enough for further captures had the race switch not stopped
    // them.
    Engine::Get().RunFrames(12);
    EXPECT_TRUE(rooms.states.empty());
    EXPECT_FALSE(writer->myRender->readPending());  // and no further capture was asked for
}

TEST_F(LiveView, TheVariantStartsByItselfAndSendsEachFrameToAllAsARemoteCall) {
    GameObject* go = GameObject::Create("SyncView");
    Image* image = go->AddComponent<Image>();
    auto* view = go->AddComponent<SendViewEnemy>();
    view->viewId = 1001;
    view->myImage = image;
    Engine::Get().RunFrames(8);  // it starts in its first frame and captures 0.1 s later
    ASSERT_TRUE(DeliverColour(view->myRender.get(), 200, 200, 30));
    Engine::Get().RunFrames(1);
    ASSERT_EQ(rooms.sent.size(), 1u);
    // The text ends in the JPEG's size, which depends on the encoder, so only the part before it
    // is compared.
    EXPECT_TRUE(rooms.sent[0].starts_with("call 1001 SendImage all bytes ")) << rooms.sent[0];
    // What comes back (its own frame included) shows as it is.
    view->SendImage(view->byteImage);
    const TextureLibrary::Picture* pic = TextureLibrary::Find(image->sprite);
    ASSERT_NE(pic, nullptr);
    EXPECT_TRUE(NearRgb(&pic->rgba[0], 200, 200, 30));
}

// The whole path through the real renderer: the race camera's view read back, encoded, streamed,
// decoded by the reader and drawn in the live-view panel.
class LiveViewPicture : public GlTest {
protected:
    void TearDown() override {
        GlTest::TearDown();
        RoomServices::rooms = nullptr;
        Modules::startViewOnline = false;
        TextureLibrary::Clear();
    }
};

TEST_F(LiveViewPicture, TheOwnScreenArrivesInTheOpponentsPanelAboutTenTimesASecond) {
    FakeRooms rooms;
    rooms.Connect("v1.0");
    RoomEvent joined;
    joined.kind = RoomEvent::Kind::JoinedRoom;
    joined.actor = joined.master = 1;
    rooms.Deliver(joined);
    rooms.Pump();
    RoomServices::rooms = &rooms;
    Modules::startViewOnline = true;

    MakeCamera({0, 0, -10});  // the main view: sky only
    GameObject* raceCam = GameObject::Create("CameraRender");
    // Far to the side of the main view, so red can get onto the screen only by way of the panel.
    raceCam->transform().localPosition = {50, 0, -5};
    raceCam->AddComponent<Camera>();
    MakeMesh(MeshShape::Box, {50, 0, 0}, {20, 20, 1}, Color::red());  // fills the race camera's view
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIRect>()->Stretch();
    GameObject* panel = GameObject::Create("Image", canvas);
    panel->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {120, 160});
    Image* shown = panel->AddComponent<Image>();
    shown->color = {0, 0, 0, 0};  // nothing until a picture comes

    auto* writer = GameObject::Create("PreSyncServer(Clone)")->AddComponent<SendViewEnemyNew>();
    writer->viewId = 1001;
    writer->cameraRender = raceCam->GetComponent<Camera>();
    writer->CallStart();
    auto* reader = GameObject::Create("PreSyncServer(Clone)")->AddComponent<SendViewEnemyNew>();
    reader->viewId = 1001;
    // Writer and reader share a process and a view id here; this flag alone sets their roles, and
    // the loop below stands in for the network.
    reader->isWriting = false;
    reader->myImage = shown;
    reader->CallStart();

    size_t delivered = 0;
    for (int frame = 0; frame < 120; ++frame) {  // two seconds
        Engine::Get().RunFrames(1);
        Draw();
        // `delivered` runs on across frames, so each state is read exactly once and `shown` can be
        // compared with the number sent.
        for (; delivered < rooms.states.size(); ++delivered) reader->StreamRead(rooms.states[delivered]);
    }
    // Exact tenths would give 20 captures in two seconds. If each wait stretches from 6 frames to
    // 7, 120 / 7 still gives 17.
    EXPECT_GE(rooms.states.size(), 17u);
    EXPECT_LE(rooms.states.size(), 20u);
    EXPECT_EQ(reader->counts.shown, static_cast<int>(rooms.states.size()));
    // The loop reads states after drawing, so a picture from its last pass needs one more Draw to
    // be on screen.
    Draw();
    EXPECT_TRUE(Near(AtBottomUp(240, 400), Color::red(), 0.08f)) << AtBottomUp(240, 400);
}

}  // namespace
