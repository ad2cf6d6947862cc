#include "game/snapshot/PrintImageHost.h"

#include "engine/core/Log.h"

namespace Korvane::Crellune::Utility {

namespace {
class NoPrintImageHost final : public PrintImageHost {
public:
    void PrintImage(const std::string&, const std::string& imageName) override {
        Engine::Debug::Log("PrintImage: no host to take " + imageName + "; the snapshot is not kept");
    }
};

PrintImageHost* installed = nullptr;
} // namespace

PrintImageHost& PrintImageHost::Instance() {
    static NoPrintImageHost none;
    return installed ? *installed : none;
}

PrintImageHost* PrintImageHost::Install(PrintImageHost* host) {
    PrintImageHost* previous = installed;
    installed = host;
    return previous;
}

} // namespace Korvane::Crellune::Utility
