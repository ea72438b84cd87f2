// The serial reply: judgement of what arrived (frame, checksum, ACK/NAK), the reading of its
// fields, and the decoding of a block reply as the download does it.

#include "device/download_decode.h"
#include "device/serial_protocol.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    const proto::Judgement j = proto::JudgeReply(reply);
    if (j.kind != proto::ReplyKind::Data)
        return 0;
    const QByteArray& payload = j.payload;
    fuzz::require(payload.size() == reply.size() - 4, "a payload is the frame less four");
    for (int from = 1; from <= payload.size() + 1; ++from)
        (void)proto::ReplyNumber(payload, from, 4);
    if (!proto::ReplyFieldsReadable(payload, 8))
        return 0;
    for (int k = 1; k <= 8; ++k) {
        const int v = proto::ReplyField(payload, k);
        fuzz::require(v >= 0 && v <= 9999, "a readable field holds four digits at most");
    }
    // A block reply decoded into every kind of series, with the block taken from its first byte.
    static auto aux = std::make_unique<SampleSeries>();
    static auto ref = std::make_unique<SampleSeries>();
    static auto samples = std::make_unique<SampleSeries>();
    aux->fill(SampleNone);
    ref->fill(SampleNone);
    samples->fill(SampleNone);
    DownloadDecoder decoder(1001);
    const int block = 1 + (size > 0 ? data[0] : 0) % 1001;
    decoder.auxBlock(0, block, payload, *aux);
    decoder.finishAux(0, *aux);
    decoder.auxBlock(1, block, payload, *ref);
    decoder.finishAux(1, *ref);
    fuzz::require(decoder.maxIntTemp() >= 0 && decoder.maxIntTemp() < 3500,
                  "the internal temperature stays within the checker's range");
    decoder.setAux(*aux, *ref);
    decoder.startChannel();
    decoder.channelBlock(block, payload, *samples);
    decoder.finishChannel(*samples);
    return 0;
}
