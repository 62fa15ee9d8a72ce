/*
 * Runs one WebSocket client connection, whose handlers run only inside Poll, WaitForMessage, Flush
 * and the destructor, the calls that run its private io_context. Connect chains lookup, TCP
 * connect and handshake, and the last step starts the read loop and sends the frames queued
 * meanwhile. Read decodes frames into one queue for Next, while Write empties the other, one frame
 * at a time. Fail is the single way into Closed, so failed handlers and the closing calls all end
 * there.
 */
#include "RoomConnection.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace glacier::rooms {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct RoomConnection::Impl {
    asio::io_context io{1};
    tcp::resolver resolver{io};
    std::unique_ptr<websocket::stream<beast::tcp_stream>> ws;
    beast::flat_buffer buffer;
    Status status = Status::Idle;
    std::string error, host;
    struct Out {
        std::string frame;
        bool binary;
    };
    // The front frame stays here while it is written, because async_write only borrows its bytes;
    // a push_back on a deque leaves that element where it is.
    std::deque<Out> out;
    bool writing = false;
    std::deque<Message> in;

    // The first reason wins: after Abort the cancelled read also ends here, and its message must
    // not replace "aborted".
    void Fail(const std::string& why) {
        if (status == Status::Closed) return;
        status = Status::Closed;
        error = why;
        if (!writing) out.clear();  // a frame being written stays until its write completes
        if (ws) {
            beast::error_code ignored;
            beast::get_lowest_layer(*ws).socket().close(ignored);
        }
    }

    void Read() {
        ws->async_read(buffer, [this](beast::error_code ec, std::size_t) {
            if (ec) {
                const auto reason = ws->reason();
                return Fail(ec == websocket::error::closed
                                ? "closed by the server" + (reason.reason.empty() ? std::string() : ": " + std::string(reason.reason.data(), reason.reason.size()))
                                : ec.message());
            }
            auto data = buffer.data();
            auto m = DecodeMessage(static_cast<const std::uint8_t*>(data.data()), data.size());
            // The message holds its own copies by now, so the buffer can be emptied; otherwise the
            // next read would append to this frame.
            buffer.consume(buffer.size());
            if (!m) return Fail("malformed frame from the server");
            in.push_back(std::move(*m));
            Read();
        });
    }

    void Write() {
        // Beast allows no second async_write before the first completes. A call during a write
        // does nothing, and the completion handler picks up the newer frame.
        if (writing || out.empty() || status != Status::Open) return;
        writing = true;
        ws->binary(out.front().binary);
        ws->async_write(asio::buffer(out.front().frame), [this](beast::error_code ec, std::size_t) {
            writing = false;
            // Closed may have been set while this write was under way; Fail left the queue alone
            // then, so it is emptied here.
            if (ec || status == Status::Closed) {
                Fail("write failed: " + ec.message());
                return out.clear();
            }
            out.pop_front();
            Write();
        });
    }
};

RoomConnection::RoomConnection() : impl_(std::make_unique<Impl>()) {}

RoomConnection::~RoomConnection() {
    impl_->Fail("gone");
    impl_->io.poll();  // lets the cancelled handlers finish while the objects they use still exist
}

void RoomConnection::Connect(const std::string& host, int port) {
    auto& i = *impl_;
    i.status = Status::Connecting;
    i.error.clear();
    i.host = host + ":" + std::to_string(port);
    i.ws = std::make_unique<websocket::stream<beast::tcp_stream>>(i.io);
    i.ws->read_message_max(kMaxFrameBytes);
    // Ten seconds from now for the TCP connect, time spent on the lookup included.
    beast::get_lowest_layer(*i.ws).expires_after(std::chrono::seconds(10));
    i.resolver.async_resolve(host, std::to_string(port), [&i](beast::error_code ec, tcp::resolver::results_type r) {
        if (ec) return i.Fail("cannot find " + i.host + ": " + ec.message());
        beast::get_lowest_layer(*i.ws).async_connect(r, [&i](beast::error_code ec, const tcp::endpoint&) {
            if (ec) return i.Fail("cannot connect to " + i.host + ": " + ec.message());
            beast::error_code ignored;
            beast::get_lowest_layer(*i.ws).socket().set_option(tcp::no_delay(true), ignored);
            // The WebSocket stream keeps its own timeouts, so the one on the TCP stream is turned
            // off before they take over.
            beast::get_lowest_layer(*i.ws).expires_never();
            auto t = websocket::stream_base::timeout::suggested(beast::role_type::client);
            t.handshake_timeout = std::chrono::seconds(10);
            i.ws->set_option(t);
            i.ws->async_handshake(i.host, "/", [&i](beast::error_code ec) {
                if (ec) return i.Fail("WebSocket handshake with " + i.host + " failed: " + ec.message());
                i.status = Status::Open;
                i.Read();
                // Frames queued while connecting found the status not Open and were left; this
                // starts them.
                i.Write();
            });
        });
    });
}

void RoomConnection::Send(const Message& m) { SendRaw(EncodeMessage(m), true); }

void RoomConnection::SendRaw(std::string frame, bool binary) {
    auto& i = *impl_;
    // Frames are taken only while Connecting or Open; at other times they are dropped without a
    // sign.
    if (i.status == Status::Closed || i.status == Status::Idle) return;
    i.out.push_back({std::move(frame), binary});
    i.Write();
}

void RoomConnection::Poll() {
    // An io_context that ran out of work is stopped, and poll would then do nothing until restart.
    impl_->io.restart();
    impl_->io.poll();
}

bool RoomConnection::WaitForMessage(std::chrono::milliseconds timeout) {
    auto& i = *impl_;
    const auto end = std::chrono::steady_clock::now() + timeout;
    i.io.restart();
    // Runs ready work before looking at the clock, so even a zero timeout can pick up a frame that
    // has arrived.
    i.io.poll();
    while (i.in.empty() && i.status != Status::Closed && i.status != Status::Idle) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) break;
        i.io.restart();
        i.io.run_one_for(end - now);
    }
    return !i.in.empty();
}

bool RoomConnection::Flush(std::chrono::milliseconds timeout) {
    auto& i = *impl_;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!i.out.empty() && i.status != Status::Closed && i.status != Status::Idle) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) break;
        i.io.restart();
        i.io.run_one_for(end - now);
    }
    return i.out.empty();
}

std::optional<Message> RoomConnection::Next() {
    auto& i = *impl_;
    if (i.in.empty()) return std::nullopt;
    Message m = std::move(i.in.front());
    i.in.pop_front();
    return m;
}

void RoomConnection::Close() {
    auto& i = *impl_;
    // With no open WebSocket there is no close frame to exchange, so the status turns Closed at
    // once.
    if (i.status != Status::Open) return i.Fail("closed");
    i.ws->async_close(websocket::close_code::normal, [&i](beast::error_code) { i.Fail("closed"); });
}

void RoomConnection::Abort() { impl_->Fail("aborted"); }

RoomConnection::Status RoomConnection::status() const { return impl_->status; }
const std::string& RoomConnection::error() const { return impl_->error; }

}  // namespace glacier::rooms
