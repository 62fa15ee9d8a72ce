// Room server frames, either direction: a frame either decodes or is refused, and a decoded
// message encodes to a frame that decodes to the same message. The relay's in-place reading of
// state frames takes exactly the state frames the codec takes, with the same fields.
#include "fuzz/FuzzInput.h"
#include "../../server/rooms/protocol/RoomProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace glacier::rooms;
    const auto message = DecodeMessage(data, size);
    const auto state = DecodeState(data, size);
    if (state.has_value() != (message && message->type == Type::State)) __builtin_trap();
    if (state && (state->viewId != message->viewId || state->payload != message->payload)) __builtin_trap();
    if (!message) return 0;
    const std::string frame = EncodeMessage(*message);
    const auto again = DecodeMessage(frame);
    if (!again || EncodeMessage(*again) != frame) __builtin_trap();
    return 0;
}
