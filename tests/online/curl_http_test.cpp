// The libcurl HTTP service against real servers on loopback: replies, caps, failures, pictures,
// HTTPS verification with a CA file; and the game scene's leaderboard against the score server.
#include <httplib.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <thread>

#include "backends/net/CurlHttp.h"
#include "server/ServerFixtures.h"

namespace glacier {
namespace {

using test::ScoreServerProcess;
using test::ShellQuote;
using test::TempFolder;

/// Pumps until the request is done (at most 10 s), as the game's frames would.
bool Await(HttpService& http, const WebRequestPtr& r) {
    // The request must not be null, since its flag is read before the first Pump. If the 2000
    // rounds run out the result is false, so callers assert on it before they read the reply.
    for (int i = 0; i < 2000 && !r->done; ++i) {
        http.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return r->done;
}

// Builds an opaque blue picture with a red corner as PNG bytes in memory. When h is under 128 the
// bound h - 128 goes negative and the red takes the full height: for 1500 x 20 it is -108, which
// gives a red strip of 128 x 20.
std::string Png(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = y >= h - 128 && x < 128 ? 255 : 0;  // the lower-left 128 x 128 is red
            p[1] = 0;
            p[2] = y >= h - 128 && x < 128 ? 0 : 255;
            p[3] = 255;
        }
    std::string out;
    // The writer takes a plain function pointer, so the lambda captures nothing and reaches the
    // output string through ctx. Appending keeps the bytes right in however many pieces they come.
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                           &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

class CurlHttpTest : public ::testing::Test {
protected:
    // Handlers are registered and the port is bound before the listening thread starts, so base
    // already holds the real port when a test sends its first request.
    void SetUp() override {
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300 * 1024, 'x'), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server.Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
        server.Get("/huge.png", [this](const httplib::Request&, httplib::Response& res) { res.set_content(hugePng, "image/png"); });
        server.Get("/bad.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("not a picture", "image/png"); });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        base = "http://127.0.0.1:" + std::to_string(port);
    }
    // stop has to come before join: the thread is inside listen_after_bind, which returns only
    // when the server stops. Without the join, destroying a still joinable std::thread would end
    // the process.
    void TearDown() override {
        server.stop();
        thread.join();
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string base;
    // The handlers read these when a request comes in. The first fits limits of 1024 x 1024; the
    // second is 1500 wide and breaks the width alone.
    std::string png = Png(300, 200), hugePng = Png(1500, 20);
};

TEST_F(CurlHttpTest, PostsFormsAndReadsRepliesWithinCapsWithoutWaiting) {
    CurlHttp http({});
    auto post = http.PostForm(base + "/echo", {{"table", "useSnowTrail"}, {"name", "a b&c"}});
    EXPECT_FALSE(post->done);  // never in the frame that sent it
    ASSERT_TRUE(Await(http, post));
    EXPECT_FALSE(post->error);
    EXPECT_EQ(post->text, "table=useSnowTrail&name=a+b%26c|application/x-www-form-urlencoded");

    struct Case {
        std::string path;
        int status;
    } failures[] = {{"/big", 200}, {"/missing", 404}};
    // /big answers 200 with 300 * 1024 = 307200 bytes, so its error has to come from the size and
    // not from the status; /missing has a short body and fails by its 404.
    for (const auto& f : failures) {
        auto r = http.Get(base + f.path);
        ASSERT_TRUE(Await(http, r)) << f.path;
        EXPECT_TRUE(r->error) << f.path;
        EXPECT_EQ(r->text, "") << f.path;  // a failure reads as the empty text
    }
    // Nobody listening.
    auto refused = http.PostForm("http://127.0.0.1:9/x", {});
    ASSERT_TRUE(Await(http, refused));
    EXPECT_TRUE(refused->error);

    // A slow server: every Pump returns at once while the request waits, and it ends by the time-out.
    CurlHttp::Config quick;
    quick.requestTimeoutMs = 500;
    CurlHttp impatient(quick);
    auto slow = impatient.Get(base + "/slow");
    auto longest = std::chrono::steady_clock::duration::zero();
    // 400 rounds of 5 ms last at least 2 s, longer than both the 500 ms time-out and the 1500 ms
    // reply. Being done is therefore not enough, and the error flag below tells the time-out from
    // a late answer.
    for (int i = 0; i < 400 && !slow->done; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        impatient.Pump();
        longest = std::max(longest, std::chrono::steady_clock::now() - t0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(slow->done);
    EXPECT_TRUE(slow->error);
    EXPECT_LT(longest, std::chrono::milliseconds(50));
}

TEST_F(CurlHttpTest, PicturesOverHttpOnlyDecodedWithinCaps) {
    CurlHttp http({});
    auto ok = http.GetImage(base + "/pic.png", {});
    ASSERT_TRUE(Await(http, ok));
    ASSERT_FALSE(ok->error);
    EXPECT_EQ(ok->width, 300);
    EXPECT_EQ(ok->height, 200);
    const ImageLimits small{512 * 1024, 1024, 1024};
    const ImageLimits fewBytes{100, 1024, 1024};
    struct Case {
        std::string url;
        ImageLimits limits;
    } bad[] = {{base + "/huge.png", small}, {base + "/bad.png", small}, {base + "/pic.png", fewBytes},
               {"file:///etc/passwd", small}, {"ftp://127.0.0.1/x.png", small}};
    // /pic.png decoded with the default limits above, so here it is the limit of 100 that refuses
    // it. /bad.png claims to be image/png, which shows that the bytes are judged and not the
    // header.
    for (const auto& b : bad) {
        auto r = http.GetImage(b.url, b.limits);
        ASSERT_TRUE(Await(http, r)) << b.url;
        EXPECT_TRUE(r->error) << b.url;
        EXPECT_TRUE(r->rgba.empty()) << b.url;
    }
}

TEST(CurlHttpTls, VerifiesTheScoreServerWithTheCaFileSetting) {
    TempFolder folder("glacier-curl-tls");
    const std::string cert = folder.path() + "/cert.pem", key = folder.path() + "/key.pem";
    // The certificate must exist before the server starts, and the test needs the openssl program.
    // -nodes leaves the key without a passphrase, and subjectAltName carries the loopback address
    // because a client checks it against the host in the URL.
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                           "-addext subjectAltName=IP:127.0.0.1 -keyout " + ShellQuote(key) + " -out " +
                           ShellQuote(cert) + " >/dev/null 2>&1").c_str()),
              0);
    ScoreServerProcess server({"--db", "sqlite:" + folder.path() + "/s.db", "--cert", cert, "--key", key},
                              folder.path() + "/log.txt");
    ASSERT_TRUE(server.started());
    const std::string url = server.base() + "/server/PostScoreST.php";
    const HttpService::Form form = {{"table", "useSnowTrail"}, {"idUser", "dev"}, {"name", "A"}, {"avatar", "Null"},
                                    {"score", "5"}, {"country", "FR"}, {"win", "0"}, {"lose", "0"}, {"fail", "0"}};
    {
    CurlHttp::Config trusting;
    // A self-signed certificate is its own issuer, so the same file serves as the CA to check it
    // against.
    trusting.caFile = cert;
    CurlHttp http(trusting);
    auto r = http.PostForm(url, form);
    ASSERT_TRUE(Await(http, r));
    EXPECT_FALSE(r->error);
    EXPECT_EQ(r->text, "Done");
    // Without the CA file the self-signed certificate is refused: nothing is sent.
    CurlHttp strict({});
    auto refused = strict.PostForm(url, form);
    ASSERT_TRUE(Await(strict, refused));
    EXPECT_TRUE(refused->error);
    EXPECT_EQ(refused->text, "");
    }  // the clients hang up first, so the server stops at once
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace glacier
