// The test double of the "PrintImage" host: installed while alive, it keeps every hand-over and
// decodes the pictures for the tests to look at. Nothing is written anywhere.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Base64.h"
#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"
#include "game/snapshot/PrintImageHost.h"

namespace Korvane::Crellune::Testing {

class RecordingPrintHost final : public Utility::PrintImageHost {
public:
    struct Call {
        std::string base64Png;
        std::string imageName;
    };
    std::vector<Call> calls;

    RecordingPrintHost() : previous(Install(this)) {}
    ~RecordingPrintHost() override { Install(previous); }
    RecordingPrintHost(const RecordingPrintHost&) = delete;
    RecordingPrintHost& operator=(const RecordingPrintHost&) = delete;

    void PrintImage(const std::string& base64Png, const std::string& imageName) override {
        calls.push_back({base64Png, imageName});
    }

    // The picture of call `i`; empty when the text is not Base64 of a PNG.
    Engine::Image Picture(size_t i) const {
        std::vector<uint8_t> png;
        if (i >= calls.size() || !Engine::Base64Decode(calls[i].base64Png, png)) return {};
        return Engine::DecodePng(png);
    }

private:
    PrintImageHost* previous;
};

} // namespace Korvane::Crellune::Testing
